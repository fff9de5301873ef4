/*
 * Publishes one canvas's references through statics and converts positions in a chain: world to
 * screen pixels, pixels to viewport, viewport to canvas units. Awake fills the statics, the
 * accessors read them, and OnDestroy empties them.
 */
#include "ui/GameCanvas.h"

#include "platform/input/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::UI {

void GameCanvas::Awake() {
    _cameraS = _camera;
    _cameraTrmS = _cameraTrm;
    _canvasS = _canvas;
    _canvasRTS = _canvasRT;
}

void GameCanvas::OnDestroy() {
    // If another canvas has published itself since, its references must survive the destruction of
    // this one.
    if (_canvasRTS.Get() != _canvasRT.Get()) return;
    _cameraS = nullptr;
    _cameraTrmS = nullptr;
    _canvasS = nullptr;
    _canvasRTS = nullptr;
}

render::Camera* GameCanvas::Camera() {
    if (render::Camera* authored = _cameraS.Get()) return authored;
    // The main camera stands in only while a canvas is registered, which keeps the result null
    // without one.
    return _canvasRTS ? render::Camera::Main() : nullptr;
}

scene::Transform* GameCanvas::CameraTrm() {
    if (scene::Transform* authored = _cameraTrmS.Get()) return authored;
    render::Camera* camera = Camera();
    return camera ? &camera->GetTransform() : nullptr;
}

glm::vec2 GameCanvas::ScreenToViewPort(glm::vec2 screenPos) {
    return screenPos / glm::vec2(input::Screen::Size());
}

glm::vec2 GameCanvas::WorldToAnchoredPosition(glm::vec3 worldPosition) {
    const render::Camera* camera = Camera();
    // Without a camera the result is the canvas centre, which callers can't tell from a real
    // position there.
    if (!camera) return glm::vec2(0.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition, input::Screen::Size());
    return ViewportToAnchoredPosition(ScreenToViewPort({screen.x, screen.y}));
}

glm::vec2 GameCanvas::ViewportToAnchoredPosition(glm::vec2 viewportPosition) {
    const canvas::RectTransform* rt = CanvasRT();
    const glm::vec2 size = rt ? rt->Size() : glm::vec2(0.0f);
    // On an 800 by 1600 canvas, viewport (0.25, 0.75) gives (-200, 400). Without a canvas the size
    // is zero, and so is the result.
    return (viewportPosition - glm::vec2(0.5f)) * size;
}

void GameCanvas::ReadFields(scene::FieldReader& f) {
    f.Read("camera", _camera);
    f.Read("cameraTrm", _cameraTrm);
    f.Read("canvas", _canvas);
    f.Read("canvasRT", _canvasRT);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::GameCanvas, "GameCanvas")
