/*
 * Finds entities that owe a reward and reports them as hits. OnUpdate runs three steps in a fixed
 * order: detector sweeps, selected entities, then arrivals at buildings. They share the
 * AlreadyAllocated flag, which keeps an entity from being taken twice, and the _hits list, which
 * is emptied at the start and sent to the hub at the end.
 */
#include "economy/RewardDetectionSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/ComponentLookup.h"
#include "frame/Components.h"
#include "frame/EntityBehaviour.h"
#include "frame/Hub.h"
#include "frame/SimulationGroups.h"
#include "platform/physics/SceneColliders.h"
#include "traffic/Direction.h"

namespace lotmerge::Rewards {

using HybridTransformations::Position;
using HybridTransformations::Rotation;
using SignalsFramework::Hub;
using SignalsFramework::RewardHitData;

void RewardDetectionSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void RewardDetectionSystem::OnCreate() {
    _detectorsQuery =
        GetEntityQuery(ecs::QueryDesc()
                           .ReadOnly<Movement::DetectionSettings, Position, Rotation>()
                           .ReadOnly<DetectRewards>());
    _selectedQuery =
        GetEntityQuery(ecs::QueryDesc().ReadOnly<Position, Merging::Selected>().All<RewardData>());
    _buildingReachedQuery = GetEntityQuery(ecs::QueryDesc()
                                               .ReadOnly<Position, Movement::MoveToBuildingSpot>()
                                               .ReadOnly<AI::PathDestinationReached_Tag>()
                                               .All<RewardData>());
    // Without a GameRunning entity the update does not run, so nothing is paid outside a running
    // day.
    RequireForUpdate<GM::GameRunning>();
    // Only memory set aside in advance; the list can grow past four.
    _hits.reserve(4);
}

void RewardDetectionSystem::Add(ecs::Entity entity, const RewardData& data, glm::vec3 position) {
    _hits.push_back(RewardHitData{entity, data, position});
}

void RewardDetectionSystem::Sweep() {
    ecs::EntityManager& em = EntityManager();
    _detectorsQuery.ForEach([&](ecs::Entity, const Movement::DetectionSettings& detection,
                                const Position& position, const Rotation& rotation) {
        const glm::vec3 direction = Movement::DirectionOrZero(rotation.AsForward());
        const std::size_t count = physics::Physics::SphereCast(
            position.Value, detection.Radius, direction, detection.Distance, _buffer,
            static_cast<physics::LayerMask>(detection.LayerMask));
        for (std::size_t i = 0; i < count; ++i) {
            physics::Collider* collider = physics::Physics::ColliderOf(_buffer[i]);
            const auto* bridge =
                EntitiesExt::ComponentLookup::GetPhysRef<EntitiesExt::EntityBehaviour>(collider);
            // The bridge leads from the collider to its entity, so a collider without an
            // initialised bridge has no entity to pay for.
            if (!bridge || !bridge->IsInitialized()) continue;
            const ecs::Entity entity = bridge->Entity();
            RewardData* reward = em.TryGetComponent<RewardData>(entity);
            if (!reward || reward->AlreadyAllocated) continue;
            // Written through the pointer into the component itself, so an entity with two
            // colliders in the sweep, or one met by a second detector, is skipped the next time.
            reward->AlreadyAllocated = true;
            glm::vec3 at = _buffer[i].point;
            // A sweep that starts inside the collider pays where the collider is nearest.
            if (_buffer[i].distance <= 0.0f)
                at = collider->ClosestPoint(position.Value).value_or(position.Value);
            // The reward is passed on at its plain value; the multiplier applies only to arrivals
            // at a building.
            Add(entity, *reward, at);
        }
    });
}

void RewardDetectionSystem::OnUpdate() {
    _hits.clear();
    Sweep();
    _selectedQuery.ForEach([&](ecs::Entity entity, const Position& position, RewardData& reward) {
        if (reward.AlreadyAllocated) return;
        reward.AlreadyAllocated = true;
        Add(entity, reward, position.Value);
    });
    ecs::EntityManager& em = EntityManager();
    _buildingReachedQuery.ForEach([&](ecs::Entity entity, const Position& position,
                                      const Movement::MoveToBuildingSpot& target,
                                      RewardData& reward) {
        if (reward.AlreadyAllocated) return;
        reward.AlreadyAllocated = true;
        // In double and capped: a level loaded from a save can be as large as an int32, and
        // neither the level plus one nor the product may wrap round into a negative payment.
        double multiplier = 1.0;
        // A spot at level 2 makes a reward of 15 pay 45. A target without UpgradeData keeps the
        // multiplier at 1, so the plain value is paid.
        if (const auto* upgrade = em.TryGetComponent<Buildings::UpgradeData>(target.SpotEntity))
            multiplier = static_cast<double>(upgrade->Level) + 1.0;
        const double paid = std::ceil(multiplier * static_cast<double>(reward.Value));
        constexpr double kMax = std::numeric_limits<std::int32_t>::max();
        constexpr double kMin = std::numeric_limits<std::int32_t>::min();
        // The product is stored before Add copies the reward, so the hit carries the multiplied
        // value. Level 2147483647 with value 1 gives 2147483648 and is cut to 2147483647.
        reward.Value = static_cast<std::int32_t>(std::clamp(paid, kMin, kMax));
        Add(entity, reward, position.Value);
    });
    // Hits are sent only after the queries have finished, so what observers do in response does
    // not happen in the middle of an iteration.
    for (const RewardHitData& hit : _hits) {
        // The totals are raised before the notification, so an observer that reads them finds this
        // payment included.
        ++_rewardsPaidInRun;
        _coinsPaidInRun += hit.Data.Value;
        Hub::RewardHitAt.OnNext(hit);
    }
}

}  // namespace lotmerge::Rewards

LOTMERGE_REGISTER_SYSTEM(lotmerge::Rewards::RewardDetectionSystem);
