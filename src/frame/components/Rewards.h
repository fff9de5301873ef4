#pragma once
// Detection, reward and building-spot components: forward sphere casts, the coins an entity
// pays once, and the upgrade level, price and entrance of the building on a spot.

#include <glm/vec3.hpp>

#include <cstdint>

namespace lotmerge::Movement {

// A forward sphere cast from the entity's position plus RaycastOffset, Radius and Distance in
// world units, against the physics layers in LayerMask.
struct DetectionSettings {
    glm::vec3 RaycastOffset{0.0f};
    float Radius = 0.0f;
    float Distance = 0.0f;
    std::int32_t LayerMask = 0;
};

}  // namespace lotmerge::Movement

namespace lotmerge::Rewards {

// The entity's cast looks for rewards.
struct DetectRewards {};

// Coins this entity pays once; AlreadyAllocated is set when the payment has been detected.
struct RewardData {
    bool AlreadyAllocated = false;
    std::int32_t Value = 0;
};

}  // namespace lotmerge::Rewards

namespace lotmerge::Buildings {

// Upgrade level of the building on a spot (0 for a fresh building).
struct UpgradeData {
    std::int32_t Level = 0;
};

// Coin price of buying a building on the spot.
struct PurchaseData {
    std::int32_t Price = 0;
};

// World position of the entrance of the building on the spot.
struct BuildingEntranceData {
    glm::vec3 Position{0.0f};
};

}  // namespace lotmerge::Buildings
