/*
 * Brings a marker's local rectangle or box into world space by sending its corners through the
 * object's transform, and rejects sizes that are not positive when the fields are read.
 */
#include "content/level/NavShapes.h"

#include <glm/common.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Transform.h"

namespace lotmerge::Levels {

std::array<glm::vec3, 4> NavWalkable::WorldCorners() const {
    const scene::Transform& t = GetTransform();
    const float x = Size.x * 0.5f;
    // Size.y is the extent along z: a size of [4, 2] gives x = 2 and z = 1.
    const float z = Size.y * 0.5f;
    return {t.TransformPoint(Center + glm::vec3(-x, 0.0f, -z)),
            t.TransformPoint(Center + glm::vec3(x, 0.0f, -z)),
            t.TransformPoint(Center + glm::vec3(x, 0.0f, z)),
            t.TransformPoint(Center + glm::vec3(-x, 0.0f, z))};
}

void NavWalkable::ReadFields(scene::FieldReader& fields) {
    fields.Read("size", Size);
    fields.Read("center", Center);
    // The negated test also refuses NaN, for which every comparison is false.
    if (!(Size.x > 0.0f && Size.y > 0.0f)) fields.Fail("size", "must be above 0 on both axes");
}

void NavObstacle::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    const scene::Transform& t = GetTransform();
    const glm::vec3 half = Size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 gives +x, -y, +z.
        const glm::vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                               i & 4 ? half.z : -half.z);
        const glm::vec3 p = t.TransformPoint(Center + corner);
        // The first corner seeds both bounds, so the values passed in do not matter.
        min = i == 0 ? p : glm::min(min, p);
        max = i == 0 ? p : glm::max(max, p);
    }
}

void NavObstacle::ReadFields(scene::FieldReader& fields) {
    fields.Read("size", Size);
    fields.Read("center", Center);
    if (!(Size.x > 0.0f && Size.y > 0.0f && Size.z > 0.0f))
        fields.Fail("size", "must be above 0 on every axis");
}

}  // namespace lotmerge::Levels

LOTMERGE_REGISTER_COMPONENT(lotmerge::Levels::NavWalkable, "NavWalkable");
LOTMERGE_REGISTER_COMPONENT(lotmerge::Levels::NavObstacle, "NavObstacle");
