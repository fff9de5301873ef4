/*
 * Records one query-wide removal of DontSyncOneFrame per update into a command buffer. OnCreate
 * fetches the buffer system and builds the query that OnUpdate relies on.
 */
#include "support/sync/ResetSyncStateSystem.h"

#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"

namespace lotmerge::HybridTransformations {

void ResetSyncStateSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void ResetSyncStateSystem::OnCreate() {
    _ecbSystem =
        &GetWorld().GetOrCreateSystem<EntitiesExt::AfterSimulationEntityCommandBufferSystem>();
    _query = GetEntityQuery(ecs::QueryDesc().All<DontSyncOneFrame>());
}

void ResetSyncStateSystem::OnUpdate() {
    // Deferred because copy systems in the same group may still have to read the tag this frame.
    _ecbSystem->CreateCommandBuffer().RemoveComponentForQuery<DontSyncOneFrame>(_query);
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::ResetSyncStateSystem);
