#pragma once
// Parks cars: a car that reached its spot, or that the player picked up on its way there, is
// stripped of everything that made it move (through the next-frame buffer) and keeps its spot.
// Its merge handle's home becomes where it stopped, or, for a picked-up car, its spot's pose,
// so that a car dropped on the way returns to its spot.

#include <cstdint>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::ParkingSpots {

class StopAtParkingSpotSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // Cars that came to a stop on their spot (arrived or picked up on the way) since the
    // system was created (run reports).
    std::int64_t CarsParkedInRun() const { return _carsParkedInRun; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // Records the removal of the thirteen movement components from every entity that `query`
    // matches now.
    static void StripQueryFromMovement(const ecs::EntityQuery& query,
                                       ecs::EntityCommandBuffer& ecb);

    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _arrivedQuery;
    ecs::EntityQuery _pickedUpQuery;
    std::int64_t _carsParkedInRun = 0;
};

}  // namespace lotmerge::ParkingSpots
