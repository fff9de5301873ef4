#pragma once
// An axis-aligned box in world units, used for collider bounds and by the broad phase.

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace lotmerge::physics {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return 0.5f * (min + max); }
    glm::vec3 Extents() const { return 0.5f * (max - min); }

    // Half the surface area; the insertion cost of the broad phase.
    float HalfArea() const {
        const glm::vec3 d = max - min;
        return d.x * d.y + d.y * d.z + d.z * d.x;
    }

    bool Contains(const Aabb& other) const {
        return min.x <= other.min.x && min.y <= other.min.y && min.z <= other.min.z &&
               other.max.x <= max.x && other.max.y <= max.y && other.max.z <= max.z;
    }

    Aabb Expanded(float margin) const {
        return Aabb{min - glm::vec3(margin), max + glm::vec3(margin)};
    }

    glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min, max); }

    friend Aabb Union(const Aabb& a, const Aabb& b) {
        return Aabb{glm::min(a.min, b.min), glm::max(a.max, b.max)};
    }
    friend bool Overlaps(const Aabb& a, const Aabb& b) {
        return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y &&
               b.min.y <= a.max.y && a.min.z <= b.max.z && b.min.z <= a.max.z;
    }
    friend bool operator==(const Aabb&, const Aabb&) = default;
};

}  // namespace lotmerge::physics
