#pragma once
// Payload records of the hub's channels. Plain values, copied on delivery.

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frame/ContentForward.h"
#include "frame/components/Rewards.h"
#include "platform/ecs/Entity.h"

namespace lotmerge::SignalsFramework {

// A level has been built: its index in the level list and its content record.
struct LevelMetaData {
    std::int32_t ActualLevelIndex = 0;
    const Levels::LevelData* LevelData = nullptr;
};

// One payment: the entity paid for, what it paid and where. Equal and hashed by the entity
// alone, so a set of hits holds at most one hit per entity.
struct RewardHitData {
    ecs::Entity Entity;
    Rewards::RewardData Data;
    glm::vec3 Position{0.0f};

    friend bool operator==(const RewardHitData& a, const RewardHitData& b) {
        return a.Entity == b.Entity;
    }
};

// An effect to play: its template and the world position to play it at.
struct FXSpawnData {
    std::shared_ptr<const scene::Template> Template;
    glm::vec3 Position{0.0f};
};

// A request to show the rate-us prompt.
struct RateUsRequest {
    bool IsCalledFromSettings = false;
    bool ShouldTransitionToLobby = false;
};

// The answer to the rate-us prompt: why it was shown, and the stars chosen (1 to 5), or 0
// when it was cancelled.
struct RateUsTrackData {
    std::string ShowReason;
    std::int32_t RateResult = 0;
};

}  // namespace lotmerge::SignalsFramework

template <>
struct std::hash<lotmerge::SignalsFramework::RewardHitData> {
    std::size_t operator()(const lotmerge::SignalsFramework::RewardHitData& hit) const noexcept {
        return std::hash<lotmerge::ecs::Entity>{}(hit.Entity);
    }
};
