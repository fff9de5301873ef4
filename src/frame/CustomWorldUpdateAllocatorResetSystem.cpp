/*
 * Empties the world's update allocator at the head of BeginFrameGroup, so memory taken from it
 * must not be held across that point of the next tick.
 */
#include "frame/CustomWorldUpdateAllocatorResetSystem.h"

#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"

namespace lotmerge::EntitiesExt {

void CustomWorldUpdateAllocatorResetSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<BeginFrameGroup>({.OrderFirst = true});
}

void CustomWorldUpdateAllocatorResetSystem::OnUpdate() {
    GetWorld().UpdateAllocator().Reset();
}

}  // namespace lotmerge::EntitiesExt

LOTMERGE_REGISTER_SYSTEM(lotmerge::EntitiesExt::CustomWorldUpdateAllocatorResetSystem);
