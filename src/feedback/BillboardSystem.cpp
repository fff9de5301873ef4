/*
 * Copies one orientation to all billboards: the first camera entity's forward axis gives an
 * upright look rotation, written unchanged to each match of the billboard query. Billboards
 * therefore turn parallel to the view and do not aim at the camera's position.
 */
#include "feedback/BillboardSystem.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "feedback/CameraBinding.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"

namespace lotmerge::Cameras {

using HybridTransformations::Position;
using HybridTransformations::Rotation;

void BillboardSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void BillboardSystem::OnCreate() {
    _cameraQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<ecs::Managed<render::Camera>, Position, Rotation>());
    _billboardQuery = GetEntityQuery(
        ecs::QueryDesc().All<Rotation>().ReadOnly<ecs::Managed<BillboardToCamera>>());
    RequireForUpdate(_cameraQuery);
}

void BillboardSystem::OnUpdate() {
    const auto cameras = _cameraQuery.ToEntityArray();
    if (cameras.empty()) return;
    const glm::quat q = EntityManager().GetComponent<Rotation>(cameras.front()).Value;
    const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);  // as computed, not normalised
    // Crossing with world up leaves out the camera's roll, so billboards stay upright. A forward
    // of (0, 0, 1) gives right (1, 0, 0) and up (0, 1, 0), the identity rotation.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), f));
    const glm::vec3 up = glm::cross(f, right);
    const glm::quat look = glm::quat_cast(glm::mat3(right, up, f));
    _billboardQuery.ForEach([&](Rotation& r) { r.Value = look; });
}

}  // namespace lotmerge::Cameras

LOTMERGE_REGISTER_SYSTEM(lotmerge::Cameras::BillboardSystem);
