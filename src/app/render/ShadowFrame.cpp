#include "app/render/ShadowFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lotmerge::app::gfx {

namespace {

// Casters rarely stand taller than this; the footprint is lifted by it so their tops stay in.
constexpr float kCasterHeight = 8.0f;
constexpr float kMaxGroundDistance = 160.0f;

}  // namespace

std::vector<glm::vec3> GroundFootprint(const Camera& camera, float aspect, float maxDistance) {
    const float tanHalf = std::tan(glm::radians(camera.verticalFovDegrees) * 0.5f);
    std::vector<glm::vec3> points;
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            // The camera looks along its local +z with +y up and +x to the right.
            const glm::vec3 local{sx * tanHalf * aspect, sy * tanHalf, 1.0f};
            const glm::vec3 dir = glm::normalize(camera.rotation * local);
            float t = maxDistance;
            if (dir.y < -1e-4f) t = std::min(t, -camera.position.y / dir.y);
            if (t < 0.0f) t = maxDistance;
            glm::vec3 p = camera.position + dir * t;
            p.y = 0.0f;
            points.push_back(p);
        }
    }
    return points;
}

ShadowFrame FitShadowFrame(const Camera& camera, float aspect, glm::vec3 lightDirection,
                           const std::vector<Primitive>& primitives) {
    const glm::vec3 towards = glm::normalize(lightDirection);
    const std::vector<glm::vec3> ground = GroundFootprint(camera, aspect, kMaxGroundDistance);
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : ground)
        centre += p * 0.25f;
    const glm::vec3 up =
        std::abs(towards.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 view = glm::lookAt(centre - towards, centre, up);

    constexpr float kInf = std::numeric_limits<float>::max();
    glm::vec3 lo(kInf), hi(-kInf);
    for (const glm::vec3& p : ground) {
        for (const float lift : {0.0f, kCasterHeight}) {
            const glm::vec3 l = glm::vec3(view * glm::vec4(p.x, lift, p.z, 1.0f));
            lo = glm::min(lo, l);
            hi = glm::max(hi, l);
        }
    }
    // Depth: anything between the sun and the far side of the covered ground can cast.
    float nearest = hi.z;
    for (const Primitive& p : primitives) {
        const glm::vec3 at = glm::vec3(view * p.world[3]);
        const float radius =
            0.5f * (glm::length(glm::vec3(p.world[0])) + glm::length(glm::vec3(p.world[1])) +
                    glm::length(glm::vec3(p.world[2])));
        if (at.x + radius < lo.x || at.x - radius > hi.x || at.y + radius < lo.y ||
            at.y - radius > hi.y)
            continue;
        nearest = std::max(nearest, at.z + radius);
    }
    // Looking down -z: near and far are distances along -z.
    const float nearPlane = -nearest - 1.0f;
    const float farPlane = -lo.z + 1.0f;
    ShadowFrame frame;
    frame.viewProjection = glm::ortho(lo.x, hi.x, lo.y, hi.y, nearPlane, farPlane) * view;
    frame.depthRange = farPlane - nearPlane;
    frame.width = std::max(hi.x - lo.x, hi.y - lo.y);
    return frame;
}

}  // namespace lotmerge::app::gfx
