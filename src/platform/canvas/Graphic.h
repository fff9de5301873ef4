#pragma once
// What the canvas draws on a rect: images and texts. A graphic has a colour (r, g, b, a, each
// 0..1; multiplied by the opacity of its canvas groups when drawn) and may be a raycast target,
// which makes touches on it stop at it (and reach the button it belongs to, if any).

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

namespace lotmerge::canvas {

class RectTransform;

class Graphic : public scene::Component {
public:
    glm::vec4 Color() const { return _color; }
    void SetColor(glm::vec4 color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // The rect on the same object (nullptr when it has none: then nothing is drawn).
    RectTransform* GetRect() const;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}
    void ReadGraphicFields(scene::FieldReader& f);

private:
    glm::vec4 _color{1.0f};
    bool _raycastTarget;
};

}  // namespace lotmerge::canvas
