#pragma once
// Gives cars, visitors and mergeables back to their pools: cars that reached the end of a path
// that was not to a parking spot (a return point), visitors at the end of their walk (when
// marked DecommissionOnPathReached), and parked cars or buildings that a merge consumed (their
// spot is freed). It also takes the line mark (CarLineReference) away from cars that
// have parked, that the player holds, and from the remainders of destroyed cars, which frees
// their line slots.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::Spawning {

class DecommissionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _stoppedCarsQuery;
    ecs::EntityQuery _heldCarsQuery;
    ecs::EntityQuery _carsAtReturnPointQuery;
    ecs::EntityQuery _visitorsAtEndQuery;
    ecs::EntityQuery _mergedAwayQuery;
};

}  // namespace lotmerge::Spawning
