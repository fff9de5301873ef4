#include "ui/GameCanvas.h"

#include "platform/input/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::UI {

void GameCanvas::Awake() {
    _cameraS = _camera;
    _cameraTrmS = _cameraTrm;
    _canvasS = _canvas;
    _canvasRTS = _canvasRT;
    _canvasRectS = nullptr;
    if (scene::Transform* rt = _canvasRT.Get())
        if (auto* rect = rt->Object().GetComponent<Tweening::ITweenRect>())
            if (auto* c = dynamic_cast<scene::Component*>(rect))
                _canvasRectS = scene::Ref<Tweening::ITweenRect>(rect, c->LifeToken());
}

void GameCanvas::OnDestroy() {
    if (_canvasRTS.Get() != _canvasRT.Get()) return;
    _cameraS = nullptr;
    _cameraTrmS = nullptr;
    _canvasS = nullptr;
    _canvasRTS = nullptr;
    _canvasRectS = nullptr;
}

glm::vec2 GameCanvas::CanvasSize() {
    const Tweening::ITweenRect* rect = _canvasRectS.Get();
    return rect ? rect->Size() : glm::vec2(0.0f);
}

glm::vec2 GameCanvas::ScreenToViewPort(glm::vec2 screenPos) {
    const glm::vec2 size(input::Screen::Size());
    return screenPos / size;
}

glm::vec2 GameCanvas::WorldToAnchoredPosition(glm::vec3 worldPosition) {
    const render::Camera* camera = Camera();
    if (!camera) return glm::vec2(0.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition, input::Screen::Size());
    return ViewportToAnchoredPosition(ScreenToViewPort({screen.x, screen.y}));
}

glm::vec2 GameCanvas::ViewportToAnchoredPosition(glm::vec2 viewportPosition) {
    return (viewportPosition - glm::vec2(0.5f)) * CanvasSize();
}

void GameCanvas::ReadFields(scene::FieldReader& f) {
    f.Read("camera", _camera);
    f.Read("cameraTrm", _cameraTrm);
    f.Read("canvas", _canvas);
    f.Read("canvasRT", _canvasRT);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::GameCanvas, "GameCanvas")
