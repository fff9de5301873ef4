/*
 * After simulation, turns the transforms of tagged entities about the z axis so that their up axis
 * follows UpDirection. Only the x and y parts of the direction have an effect, because forward
 * stays fixed on z.
 */
#include "support/sync/SyncUpToTransformSystem.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void SyncUpToTransformSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void SyncUpToTransformSystem::OnCreate() {
    SyncSystemBase::OnCreate();
    GetEntityQuery(ecs::QueryDesc().All<SyncUpToTransform>().ReadOnly<UpDirection>());
}

void SyncUpToTransformSystem::OnUpdate() {
    auto& em = EntityManager();
    ForEachSlot([&](ecs::Entity e, scene::Transform& t) {
        if (!em.HasComponent<SyncUpToTransform>(e) || !em.HasComponent<UpDirection>(e)) return;
        const glm::vec3 u = em.GetComponent<UpDirection>(e).Value;
        // right = normalize(cross(u, z)); an up along z has no defined roll: leave it be.
        const glm::vec3 r(u.y, -u.x, 0.0f);
        const float len = glm::length(r);
        // Written as a negated test so that a NaN length is rejected too.
        if (!(len > 1e-6f)) return;
        const glm::vec3 right = r / len;
        const glm::vec3 forward(0.0f, 0.0f, 1.0f);
        // For u = (3, 0, 4), r is (0, -3, 0), right is (0, -1, 0) and up is (1, 0, 0): unit
        // length, with the z part dropped.
        const glm::vec3 up = glm::cross(forward, right);
        t.SetRotation(glm::quat_cast(glm::mat3(right, up, forward)));
    });
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::SyncUpToTransformSystem);
