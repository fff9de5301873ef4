/*
 * Before simulation, copies transform positions into the Position of tagged entities, so that the
 * tick works from where the scene objects are. An optional SyncPositionOffset shifts the stored
 * value.
 */
#include "support/sync/SyncPositionToEntitySystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void SyncPositionToEntitySystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

void SyncPositionToEntitySystem::OnCreate() {
    SyncSystemBase::OnCreate();
    GetEntityQuery(ecs::QueryDesc().All<SyncPositionToEntity, Position>());
}

void SyncPositionToEntitySystem::OnUpdate() {
    auto& em = EntityManager();
    ForEachSlot([&](ecs::Entity e, scene::Transform& t) {
        if (!em.HasComponent<SyncPositionToEntity>(e)) return;
        auto* p = em.TryGetComponent<Position>(e);
        if (!p) return;
        glm::vec3 v = t.Position();
        // The offset is added without being turned by the transform's rotation: a transform at (1,
        // 2, 3) with offset (0, 1, 0) stores (1, 3, 3).
        if (const auto* offset = em.TryGetComponent<SyncPositionOffset>(e)) v += offset->Value;
        p->Value = v;
    });
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::SyncPositionToEntitySystem);
