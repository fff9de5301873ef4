/*
 * After simulation, writes the LocalScale of tagged entities into the local scale of the transform
 * in the same slot, unless DontSyncOneFrame holds the entity back.
 */
#include "support/sync/SyncLocalScaleToTransformSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void SyncLocalScaleToTransformSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void SyncLocalScaleToTransformSystem::OnCreate() {
    SyncSystemBase::OnCreate();
    GetEntityQuery(ecs::QueryDesc().All<SyncLocalScaleToTransform>().ReadOnly<LocalScale>());
}

void SyncLocalScaleToTransformSystem::OnUpdate() {
    auto& em = EntityManager();
    ForEachSlot([&](ecs::Entity e, scene::Transform& t) {
        // The slot walk is not limited by the query from OnCreate, so both tags are tested again
        // for each entity.
        if (em.HasComponent<DontSyncOneFrame>(e) || !em.HasComponent<SyncLocalScaleToTransform>(e))
            return;
        // Without a LocalScale the transform keeps its present scale.
        if (const auto* s = em.TryGetComponent<LocalScale>(e)) t.SetLocalScale(s->Value);
    });
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::SyncLocalScaleToTransformSystem);
