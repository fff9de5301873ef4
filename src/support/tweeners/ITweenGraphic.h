#pragma once
// Something with a colour that tweeners animate: a user-interface graphic or a sprite renderer.
// Colours are (r, g, b, a), each nominally 0..1. Implemented by the canvas and renderer layers
// (or adapters to them) as scene-object components.

#include <glm/vec4.hpp>

namespace lotmerge::Tweening {

class ITweenGraphic {
public:
    virtual ~ITweenGraphic() = default;
    virtual glm::vec4 Color() const = 0;
    virtual void SetColor(glm::vec4 color) = 0;
};

}  // namespace lotmerge::Tweening
