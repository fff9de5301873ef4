#pragma once
// Rotations as Euler angles in degrees. The rotation of (x, y, z) turns z degrees about the z
// axis, then x about the x axis, then y about the y axis (each about the fixed axes), i.e.
// q = qy * qx * qz. Angles read back lie in [0, 360).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace lotmerge::scene {

glm::quat FromEulerDegrees(glm::vec3 degrees);
glm::vec3 ToEulerDegrees(const glm::quat& rotation);
// The rotation of `degrees` about the axis (any length but zero).
glm::quat AngleAxisDegrees(float degrees, glm::vec3 axis);

}  // namespace lotmerge::scene
