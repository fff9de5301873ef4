#pragma once
// Destroys the short-lived level-changed and day-changed markers: records their destruction
// into the next-frame buffer in the tick it first sees them, so each lives one tick.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::GM {

class CleanupSystem : public ecs::UnmanagedSystem {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _levelChangedQuery;
    ecs::EntityQuery _dayChangedQuery;
};

}  // namespace lotmerge::GM
