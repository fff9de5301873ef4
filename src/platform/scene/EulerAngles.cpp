#include "platform/scene/EulerAngles.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace lotmerge::scene {

namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of a value just below 0 can round back up to 360.
    if (d >= 360.0f) d = 0.0f;
    return d;
}

}  // namespace

glm::quat AngleAxisDegrees(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat FromEulerDegrees(glm::vec3 degrees) {
    const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 ToEulerDegrees(const glm::quat& rotation) {
    // R = Ry(b) Rx(a) Rz(c): R12 = -sin a, R02 = sin b cos a, R22 = cos b cos a,
    // R10 = cos a sin c, R11 = cos a cos c (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto r = [&m](int row, int col) { return m[col][row]; };  // glm is column-major
    const float sinA = std::clamp(-r(1, 2), -1.0f, 1.0f);
    const float a = std::asin(sinA);
    float b = 0.0f;
    float c = 0.0f;
    if (std::abs(sinA) < 0.99999f) {
        b = std::atan2(r(0, 2), r(2, 2));
        c = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Looking straight up or down: fold the whole turn into y.
        b = std::atan2(-r(2, 0), r(0, 0));
    }
    return {Wrap360(glm::degrees(a)), Wrap360(glm::degrees(b)), Wrap360(glm::degrees(c))};
}

}  // namespace lotmerge::scene
