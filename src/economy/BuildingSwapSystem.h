#pragma once
// Moves a held building to another spot: when the building is held near a building spot that
// is empty or holds a building it cannot merge with, the two spots' saved records trade places
// (both play the appear animation) and the spots are rebuilt from the records later in the
// tick, so each building keeps its kind and level wherever it goes. Equal buildings are left
// to merging. The scan goes on after a swap: each further spot swaps with whatever the held
// building's own spot holds by then. The held building is let go (Selected removed through
// the next-frame buffer).

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"
#include "platform/physics/Hits.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::Buildings {

class BuildingSwapSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    physics::OverlapBuffer _hitBuffer{};
    EntitiesExt::NextFrameEntityCommandBufferSystem* _nextFrameECBSystem = nullptr;
    ecs::EntityQuery _heldBuildingsQuery;
};

}  // namespace lotmerge::Buildings
