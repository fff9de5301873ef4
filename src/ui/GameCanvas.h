#pragma once
// The game's user-interface canvas and the camera that renders the world, for the rest of the
// game: one in the scene copies its authored references into the static accessors when it
// comes alive. Converts world and screen positions into positions on the canvas relative to
// its centre, in canvas units (for elements anchored at the centre).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Render.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace lotmerge::UI {

class GameCanvas : public scene::Component {
public:
    // Null while no canvas is alive. Without an authored camera, the scene's main camera.
    static render::Camera* Camera();
    static scene::Transform* CameraTrm();
    static canvas::Canvas* Value() { return _canvasS.Get(); }
    static canvas::RectTransform* CanvasRT() { return _canvasRTS.Get(); }

    // The world position seen through Camera, as a canvas position (see ViewportTo...).
    static glm::vec2 WorldToAnchoredPosition(glm::vec3 worldPosition);
    // ((x - 0.5) w, (y - 0.5) h) for the size (w, h) of CanvasRT: viewport (0..1) to canvas
    // units from the centre.
    static glm::vec2 ViewportToAnchoredPosition(glm::vec2 viewportPosition);
    // Screen pixels (bottom-left origin) to the viewport (0..1 across the view).
    static glm::vec2 ScreenToViewPort(glm::vec2 screenPos);

    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    scene::Ref<render::Camera> _camera;
    scene::Ref<scene::Transform> _cameraTrm;
    scene::Ref<canvas::Canvas> _canvas;
    scene::Ref<canvas::RectTransform> _canvasRT;

    static inline scene::Ref<render::Camera> _cameraS;
    static inline scene::Ref<scene::Transform> _cameraTrmS;
    static inline scene::Ref<canvas::Canvas> _canvasS;
    static inline scene::Ref<canvas::RectTransform> _canvasRTS;
};

}  // namespace lotmerge::UI
