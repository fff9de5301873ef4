#pragma once
// Small value types shared by the collision world and its callers: collider ids, layers and
// masks, the opaque user handle that maps a hit back to its owner, and a world pose.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <compare>
#include <cstdint>
#include <limits>

namespace lotmerge::physics {

// A bit set of layers 0..31; bit n stands for layer n.
using LayerMask = std::uint32_t;

inline constexpr std::uint32_t kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

// The mask with only `layer` set; layers outside 0..31 give the empty mask.
constexpr LayerMask LayerBit(std::uint32_t layer) {
    return layer < kLayerCount ? (LayerMask{1} << layer) : LayerMask{0};
}

// Whether a query reports trigger colliders. Solid colliders are always reported.
enum class QueryTriggers : std::uint8_t { Collide, Ignore };

// Names one collider of one world. The index is reused after a collider is destroyed, the
// generation is not, so a stale id is recognised. Ids order by index, which is the tie-break
// of every hit order.
struct ColliderId {
    static constexpr std::uint32_t kInvalidIndex = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t index = kInvalidIndex;
    std::uint32_t generation = 0;

    constexpr bool IsValid() const { return index != kInvalidIndex; }
    friend constexpr bool operator==(ColliderId, ColliderId) = default;
};

// An opaque value the owner attaches to its collider, handed back with every hit: an id of
// the owner's choosing or a pointer to the owning object. Zero means none.
struct UserHandle {
    std::uint64_t value = 0;

    static UserHandle FromPointer(const void* p) {
        return UserHandle{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))};
    }
    template <typename T>
    T* AsPointer() const {
        return reinterpret_cast<T*>(static_cast<std::uintptr_t>(value));
    }
    constexpr bool IsNone() const { return value == 0; }
    friend constexpr bool operator==(UserHandle, UserHandle) = default;
};

// Where a collider's owner stands in the world: position, rotation (normalised on use) and
// scale along the owner's local axes. A scene object pushes its world transform here.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    friend bool operator==(const Pose&, const Pose&) = default;
};

}  // namespace lotmerge::physics
