#pragma once
// Gives waiting cars their destination and tags arrivals. Each tick: drops every
// PathDestinationReached_Tag; gives an entity whose wait is over (MoveToOnDelayComplete and
// TimeDelayComplete_Tag, and neither a PathDestination, MoveUntilRoadBlock nor SpawnerSettings)
// its PathDestination and takes both away; and tags an entity within ToleranceSqr of its
// destination. Everything goes through the next-frame buffer, so while an entity stays within
// tolerance the tag is there every second tick.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::AI {

class UpdateDestinationSystem : public ecs::UnmanagedSystem {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _reachedQuery;
    ecs::EntityQuery _delayCompleteQuery;
    ecs::EntityQuery _arrivalQuery;
};

}  // namespace lotmerge::AI
