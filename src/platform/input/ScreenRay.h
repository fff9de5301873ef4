#pragma once
// The ray from a perspective camera through a point of the screen, the way the renderer
// projects: the camera looks along its local +z with +y up and +x to the right, the vertical
// field of view spans the screen's height, and screen points are pixels with the origin at the
// bottom-left corner (Pointer.h). The renderer's projection is the inverse of this.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace lotmerge::input {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

struct PerspectiveView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w first
    float verticalFovDegrees = 60.0f;            // (0, 180)
    float nearPlane = 0.3f;                      // metres, > 0
};

// The ray starts on the near plane. Points outside the screen give rays outside the view.
Ray ScreenPointToRay(const PerspectiveView& camera, glm::vec2 screenPoint, glm::ivec2 screenSize);

// The screen point (pixels, bottom-left origin) at which a world point appears; z of the
// result is the point's depth along the view direction (negative behind the camera).
glm::vec3 WorldToScreenPoint(const PerspectiveView& camera, glm::vec3 worldPoint,
                             glm::ivec2 screenSize);

}  // namespace lotmerge::input
