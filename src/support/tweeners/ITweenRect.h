#pragma once
// What the rectangle tweeners animate: a user-interface rectangle's anchored position, its size
// (set along both axes with its present anchors) and its edge offsets (lower-left offset from
// the lower anchor, upper-right from the upper one), in canvas units. Implemented by the canvas
// layer's rectangle (or an adapter to it) as a scene-object component.

#include <glm/vec2.hpp>

namespace lotmerge::Tweening {

class ITweenRect {
public:
    virtual ~ITweenRect() = default;
    virtual glm::vec2 AnchoredPosition() const = 0;
    virtual void SetAnchoredPosition(glm::vec2 position) = 0;
    virtual glm::vec2 Size() const = 0;
    virtual void SetSizeWithCurrentAnchors(glm::vec2 size) = 0;
    virtual glm::vec2 OffsetMin() const = 0;
    virtual void SetOffsetMin(glm::vec2 offset) = 0;
    virtual glm::vec2 OffsetMax() const = 0;
    virtual void SetOffsetMax(glm::vec2 offset) = 0;
};

}  // namespace lotmerge::Tweening
