#pragma once
// Completes one-shot timers: once the world time reaches a TimeDelay's end, the TimeDelay is
// removed and TimeDelayComplete_Tag added, and the tag is taken off again a tick later. Both
// go through the next-frame buffer, so every system of the following tick sees the tag.
// A TimeDelay on an entity that still carries the tag waits until the tag is gone.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::Timing {

class PerformTimeDelaySystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _completedQuery;
    ecs::EntityQuery _runningQuery;
};

}  // namespace lotmerge::Timing
