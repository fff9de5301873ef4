#pragma once
// Pays rewards while a day runs, each exactly once, and raises RewardHitAt per payment: a car
// pays when a detector (a road block) sweeps over it or when the player picks it up before it
// has parked; a visitor pays at its building's entrance, its value times the building's
// upgrade level + 1 (rounded up). A payment sets RewardData.AlreadyAllocated at once, so an
// entity that qualifies twice in one update pays in the first step only. Crediting the coins
// is left to the observers of RewardHitAt.

#include <cstdint>
#include <vector>

#include "frame/HubPayloads.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"
#include "platform/physics/Hits.h"

namespace lotmerge::Rewards {

class RewardDetectionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // Payments raised since the system was created, and their coins (run reports).
    std::int64_t RewardsPaidInRun() const { return _rewardsPaidInRun; }
    std::int64_t CoinsPaidInRun() const { return _coinsPaidInRun; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Sweep();
    void Add(ecs::Entity entity, const RewardData& data, glm::vec3 position);

    physics::HitBuffer _buffer{};
    ecs::EntityQuery _detectorsQuery;
    ecs::EntityQuery _selectedQuery;
    ecs::EntityQuery _buildingReachedQuery;
    // This update's hits in the order they were found; kept to reuse its memory.
    std::vector<SignalsFramework::RewardHitData> _hits;
    std::int64_t _rewardsPaidInRun = 0;
    std::int64_t _coinsPaidInRun = 0;
};

}  // namespace lotmerge::Rewards
