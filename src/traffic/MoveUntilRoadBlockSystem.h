#pragma once
// Stops a car in its line at the road block: each tick every car still driving along its line
// casts a sphere forward (GameSettings::RoadBlockTestDistance, against RoadBlockMask); at the
// first hit that belongs to a road block it stops driving and asks for its wait. The changes
// land at the simulation-start playback of the same tick, before anything moves, whether or
// not the barrier is open.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"
#include "platform/physics/Hits.h"

namespace lotmerge::ecs {
class SimulationStartCommandBufferSystem;
}

namespace lotmerge::Movement {

class MoveUntilRoadBlockSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::SimulationStartCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _query;
    physics::HitBuffer _hits{};
};

}  // namespace lotmerge::Movement
