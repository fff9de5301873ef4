#pragma once
// Markers in map element templates for the navigation-mesh bake: where the map's ground is
// walkable and which solid boxes block it. They do nothing at run time; the content tools read
// them from each placed element (with the element's position, rotation and scale) to build
// the map's walkable geometry, and the map's baked mesh is stale once that geometry changes.
//
// Authored fields, in the object's local space (world units before scaling):
//   NavWalkable: "size": [x, z] (default [1, 1]), a walkable rectangle in the local xz plane,
//                "center": [x, y, z] (default [0, 0, 0]).
//   NavObstacle: "size": [x, y, z] (default [1, 1, 1]), a solid box, "center" as above. A
//                rotated obstacle blocks its whole axis-aligned bounding box.

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace lotmerge::Levels {

class NavWalkable final : public scene::Component {
public:
    glm::vec2 Size{1.0f, 1.0f};
    glm::vec3 Center{0.0f};

    // The rectangle's corners in world space, in order around it.
    std::array<glm::vec3, 4> WorldCorners() const;
    void ReadFields(scene::FieldReader& fields) override;
};

class NavObstacle final : public scene::Component {
public:
    glm::vec3 Size{1.0f};
    glm::vec3 Center{0.0f};

    // The world-space axis-aligned bounds of the box.
    void WorldBounds(glm::vec3& min, glm::vec3& max) const;
    void ReadFields(scene::FieldReader& fields) override;
};

}  // namespace lotmerge::Levels
