#pragma once
// Steers visitors: each visitor on its way keeps its building while the spot still has one;
// otherwise it turns to the entrance of the nearest built spot (equal distances: the later
// spot). While no day runs, or when no building stands, it heads for the nearest despawn
// point ((0, 0, 0) when the map has none) and stops being steered here, so it pays nothing.
// Runs on the main thread; destinations are written in place, the removal of
// MoveToBuildingSpot goes through the next-frame buffer.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::Visitors {

class BuildingSpotDestinationSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Target {
        ecs::Entity entity;
        glm::vec3 position{0.0f};
    };

    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _visitorsQuery;
    ecs::EntityQuery _builtSpotsQuery;
    ecs::EntityQuery _despawnPointsQuery;
    ecs::EntityQuery _gameRunningQuery;
    // Kept between updates to reuse their memory.
    std::vector<Target> _builtSpots;
    std::vector<Target> _despawnPoints;
};

}  // namespace lotmerge::Visitors
