/*
 * Builds the two matrices that take a world point through eye space to clip space.
 */
#include "app/render/CameraMatrices.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lotmerge::app::gfx {

glm::mat4 ViewMatrix(const Camera& camera) {
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // The flip comes after the inverse, in camera space: a point 5 units ahead goes from z = 5 to
    // z = -5.
    return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
    return glm::perspective(glm::radians(camera.verticalFovDegrees), aspect, camera.nearPlane,
                            camera.farPlane);
}

}  // namespace lotmerge::app::gfx
