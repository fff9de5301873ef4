#pragma once
// Lets one visitor out of each car that has just reached its parking spot: a visitor from the
// pool of the game settings' visitor template, placed at one of the car's visitor spawn points
// drawn uniformly, carrying the car's reward unpaid, on its way to a building (the spot is
// chosen by BuildingSpotDestinationSystem) and retired when its walk ends. The car loses
// SpawnVisitorOnPathReached, so each parking lets out exactly one visitor.

#include <cstdint>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::Visitors {

class VisitorSpawningSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // Visitors let out since the system was created (run reports).
    std::int64_t VisitorsSpawnedInRun() const { return _visitorsSpawnedInRun; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _arrivedCarsQuery;
    std::int64_t _visitorsSpawnedInRun = 0;
    bool _reportedMissingVisitor = false;
};

}  // namespace lotmerge::Visitors
