#pragma once
// The view and projection matrices of a draw list's camera, in OpenGL's clip conventions. They
// invert input::ScreenPointToRay: a world point on a screen-point ray projects to that point.

#include <glm/mat4x4.hpp>

#include "app/render/DrawList.h"

namespace lotmerge::app::gfx {

// World to OpenGL eye space (which looks along -z, so the camera's +z is flipped).
glm::mat4 ViewMatrix(const Camera& camera);
// `aspect` = width / height of the view.
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);

}  // namespace lotmerge::app::gfx
