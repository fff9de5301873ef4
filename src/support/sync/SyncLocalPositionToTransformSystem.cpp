/*
 * After simulation, writes the LocalPosition of tagged entities into the local position of the
 * transform in the same slot. The table of slots comes from the base class, and OnUpdate filters
 * it entity by entity.
 */
#include "support/sync/SyncLocalPositionToTransformSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void SyncLocalPositionToTransformSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void SyncLocalPositionToTransformSystem::OnCreate() {
    // Must run, since it sets the container that ForEachSlot reads.
    SyncSystemBase::OnCreate();
    GetEntityQuery(ecs::QueryDesc().All<SyncLocalPositionToTransform>().ReadOnly<LocalPosition>());
}

void SyncLocalPositionToTransformSystem::OnUpdate() {
    auto& em = EntityManager();
    // Not held back by DontSyncOneFrame.
    ForEachSlot([&](ecs::Entity e, scene::Transform& t) {
        if (!em.HasComponent<SyncLocalPositionToTransform>(e)) return;
        // A tagged entity without LocalPosition leaves its transform untouched.
        if (const auto* p = em.TryGetComponent<LocalPosition>(e)) t.SetLocalPosition(p->Value);
    });
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::SyncLocalPositionToTransformSystem);
