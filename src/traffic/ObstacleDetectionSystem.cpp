/*
 * Casts a sphere ahead of each entity that has detection settings and stores in DetectObstacles
 * whether a car in traffic is in the way. MovementDelaySystem runs after it and turns the flag
 * into a waiting time. The flag is rewritten on each update, so it clears by itself once the way
 * is free.
 */
#include "traffic/ObstacleDetectionSystem.h"

#include <cmath>

#include "frame/ComponentLookup.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/physics/SceneColliders.h"
#include "traffic/Car.h"
#include "traffic/CarCasts.h"
#include "traffic/Direction.h"

namespace lotmerge::Movement {
class MoveUntilRoadBlockSystem;
}

namespace lotmerge::Movement {

using HybridTransformations::Position;
using HybridTransformations::Rotation;

void ObstacleDetectionSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
    d.UpdateAfter<Movement::MoveUntilRoadBlockSystem>();
}

void ObstacleDetectionSystem::OnCreate() {
    _query = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<Position, Rotation, DetectionSettings>().All<DetectObstacles>());
}

void ObstacleDetectionSystem::OnUpdate() {
    ecs::EntityManager& em = EntityManager();
    physics::QueryBatch batch;
    _query.ForEach([&](ecs::Entity self, DetectObstacles& obstacles, const Position& position,
                       const Rotation& rotation, const DetectionSettings& detection) {
        const glm::vec3 forward = CarCasts::Forward(rotation);
        // The cast gets a unit direction, so detection.Distance is measured in world units
        // whatever the length of forward.
        const glm::vec3 direction = DirectionOrZero(forward);
        const std::size_t count = physics::Physics::SphereCast(
            CarCasts::Origin(position, forward, detection), detection.Radius, direction,
            detection.Distance, _hits, static_cast<physics::LayerMask>(detection.LayerMask));
        // Two cars on their way to spots never hold each other up: their paths cross in the
        // aisles, and each waiting for the other would stall the day for good.
        const bool toSpot = em.HasComponent<MoveToParkingSpot>(self);
        bool blocked = false;
        // An ignored hit does not end the search. If a car bound for a spot meets another such car
        // with an ordinary active car behind it, the first is passed over and the second still
        // blocks.
        for (std::size_t i = 0; i < count && !blocked; ++i) {
            const Cars::Car* other = EntitiesExt::ComponentLookup::GetPhysRef<Cars::Car>(_hits[i]);
            if (!other) continue;
            const ecs::Entity entity = other->Entity();
            // The cast may touch the car's own collider, which must not stop it. The exemption
            // needs both cars to be heading for spots; if only one is, the other still counts as
            // an obstacle.
            blocked = entity != self && em.HasComponent<GM::Active>(entity) &&
                      !(toSpot && em.HasComponent<MoveToParkingSpot>(entity));
        }
        obstacles.Value = blocked;
    });
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::ObstacleDetectionSystem);
