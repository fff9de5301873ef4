/*
 * After simulation, writes the Position of tagged entities to the transform in the same slot, the
 * opposite direction to SyncPositionToEntitySystem. Any SyncPositionOffset is not taken into
 * account here.
 */
#include "support/sync/SyncPositionToTransformSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void SyncPositionToTransformSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void SyncPositionToTransformSystem::OnCreate() {
    SyncSystemBase::OnCreate();
    GetEntityQuery(ecs::QueryDesc().All<SyncPositionToTransform>().ReadOnly<Position>());
}

void SyncPositionToTransformSystem::OnUpdate() {
    auto& em = EntityManager();
    ForEachSlot([&](ecs::Entity e, scene::Transform& t) {
        // DontSyncOneFrame is tested per entity, so one held-back object does not stop the others
        // from being copied.
        if (em.HasComponent<DontSyncOneFrame>(e) || !em.HasComponent<SyncPositionToTransform>(e))
            return;
        if (const auto* p = em.TryGetComponent<Position>(e)) t.SetPosition(p->Value);
    });
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::SyncPositionToTransformSystem);
