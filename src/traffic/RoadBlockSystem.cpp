/*
 * Decides each tick, for each road block, whether its barrier should be open. One answer about
 * cars driving to spots is shared by all blocks; the zone test is made per block with an overlap
 * sphere. The system keeps no barrier state itself: it calls Open or Close every tick and relies
 * on RoadBlock to ignore repeats.
 */
#include "traffic/RoadBlockSystem.h"

#include "frame/ComponentLookup.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/physics/SceneColliders.h"
#include "traffic/Car.h"
#include "traffic/RoadBlock.h"
#include "traffic/TrafficSettings.h"

namespace lotmerge::UpdateSys {
class UpdateSystem;
}

namespace lotmerge::Parking {

void RoadBlockSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<UpdateSys::UpdateSystem>();
}

void RoadBlockSystem::OnCreate() {
    _roadBlocksQuery = GetEntityQuery(ecs::QueryDesc()
                                          .ReadOnly<ecs::Managed<Movement::RoadBlock>>()
                                          .ReadOnly<HybridTransformations::Position>());
    // Both components are required, so a car that has MoveToParkingSpot but no MoveToPoint at the
    // moment does not count as driving.
    _movingCarsQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<Movement::MoveToPoint, Movement::MoveToParkingSpot>());
}

void RoadBlockSystem::OnUpdate() {
    const bool hasMovingCars = !_movingCarsQuery.IsEmpty();
    const auto mask = static_cast<physics::LayerMask>(
        Cars::TrafficSettings::Mask(Cars::TrafficSettings::Game().CarMask()));
    ecs::EntityManager& em = EntityManager();
    physics::QueryBatch batch;
    for (ecs::Entity e : _roadBlocksQuery.ToEntityArray()) {
        Movement::RoadBlock* roadBlock = em.GetManagedComponent<Movement::RoadBlock>(e);
        const std::size_t count = physics::Physics::OverlapSphere(
            roadBlock->CloseDetectionPos(), roadBlock->CloseDetectionRadius(), _colliders, mask);
        bool carInZone = false;
        // One suitable car is enough, so the search ends at the first. Colliders that lead to no
        // car are passed over, and so is a selected car.
        for (std::size_t i = 0; i < count && !carInZone; ++i) {
            const Cars::Car* car =
                EntitiesExt::ComponentLookup::GetPhysRef<Cars::Car>(_colliders[i]);
            carInZone = car && !car->IsSelected();
        }
        if (carInZone && hasMovingCars)
            roadBlock->Open();
        else
            roadBlock->Close();
    }
}

}  // namespace lotmerge::Parking

LOTMERGE_REGISTER_SYSTEM(lotmerge::Parking::RoadBlockSystem);
