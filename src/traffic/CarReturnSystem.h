#pragma once
// When the day or the level is over (no GameRunning), cars still on their lines give up and
// drive to their line's game-over return point, where they are retired. Cars already on their
// way to a spot or to a return point are left alone, and so are lines without a game-over
// point. Only cars that still move count: parked cars and the remainders of destroyed cars
// keep their CarLineReference for a tick or two, but have no MoveSpeed, and must stay put.
// Changes go through the simulation-end buffer.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::ecs {
class SimulationEndCommandBufferSystem;
}

namespace lotmerge::Cars {

class CarReturnSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::SimulationEndCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _carsInLineQuery;
    ecs::EntityQuery _gameRunningQuery;
};

}  // namespace lotmerge::Cars
