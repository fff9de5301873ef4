/*
 * Runs ahead of the simulation groups and queues whatever its two marker queries match for
 * destruction through a command buffer.
 */
#include "flow/CleanupSystem.h"

#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"

namespace lotmerge::GM {

void CleanupSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

void CleanupSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    _levelChangedQuery = GetEntityQuery(ecs::QueryDesc().All<LevelChangedData>());
    _dayChangedQuery = GetEntityQuery(ecs::QueryDesc().All<DayChangedData>());
}

void CleanupSystem::OnUpdate() {
    // Recording instead of destroying here leaves the markers in place for the systems that run
    // later in this tick.
    auto& ecb = _ecbSystem->CreateCommandBuffer();
    ecb.DestroyEntitiesForQuery(_levelChangedQuery);
    ecb.DestroyEntitiesForQuery(_dayChangedQuery);
}

}  // namespace lotmerge::GM

LOTMERGE_REGISTER_SYSTEM(lotmerge::GM::CleanupSystem);
