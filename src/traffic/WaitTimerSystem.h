#pragma once
// Starts the wait of a car that stopped at the road block: turns InsertWaitDelay_Tag into a
// TimeDelay that ends CarWaitDelay seconds from now. A car that already waits keeps its timer.
// Changes go through the simulation-start buffer, so they land before this tick's movement.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::ecs {
class SimulationStartCommandBufferSystem;
}

namespace lotmerge::Timing {

class WaitTimerSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::SimulationStartCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _requestQuery;
    ecs::EntityQuery _startQuery;
};

}  // namespace lotmerge::Timing
