/*
 * Before simulation, copies transform rotations into the Rotation of tagged entities.
 * DontSyncOneFrame is not consulted in this direction.
 */
#include "support/sync/SyncRotationToEntitySystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void SyncRotationToEntitySystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

void SyncRotationToEntitySystem::OnCreate() {
    SyncSystemBase::OnCreate();
    GetEntityQuery(ecs::QueryDesc().All<SyncRotationToEntity, Rotation>());
}

void SyncRotationToEntitySystem::OnUpdate() {
    auto& em = EntityManager();
    ForEachSlot([&](ecs::Entity e, scene::Transform& t) {
        if (!em.HasComponent<SyncRotationToEntity>(e)) return;
        // Writes through the pointer into the entity's own component; an entity that has the tag
        // but no Rotation is skipped, not given one.
        if (auto* r = em.TryGetComponent<Rotation>(e)) r->Value = t.Rotation();
    });
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::SyncRotationToEntitySystem);
