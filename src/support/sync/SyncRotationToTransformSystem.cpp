/*
 * After simulation, writes the Rotation of tagged entities to the transform in the same slot. An
 * entity carrying DontSyncOneFrame is passed over, so its scene object keeps the rotation it
 * already has.
 */
#include "support/sync/SyncRotationToTransformSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void SyncRotationToTransformSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void SyncRotationToTransformSystem::OnCreate() {
    SyncSystemBase::OnCreate();
    GetEntityQuery(ecs::QueryDesc().All<SyncRotationToTransform>().ReadOnly<Rotation>());
}

void SyncRotationToTransformSystem::OnUpdate() {
    auto& em = EntityManager();
    ForEachSlot([&](ecs::Entity e, scene::Transform& t) {
        if (em.HasComponent<DontSyncOneFrame>(e) || !em.HasComponent<SyncRotationToTransform>(e))
            return;
        // The pointer test covers entities that are tagged but have no Rotation.
        if (const auto* r = em.TryGetComponent<Rotation>(e)) t.SetRotation(r->Value);
    });
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::SyncRotationToTransformSystem);
