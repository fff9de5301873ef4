/*
 * Overwrites PrevPos with the current Position on each update, directly in the component and
 * without a command buffer.
 */
#include "traffic/CopyPrevPosSystem.h"

#include "frame/Components.h"
#include "platform/ecs/PlatformSystems.h"

namespace lotmerge::Movement {

using HybridTransformations::Position;

void CopyPrevPosSystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

void CopyPrevPosSystem::OnCreate() {
    // Entities without PrevPos are skipped; the system does not add it.
    _query = GetEntityQuery(ecs::QueryDesc().ReadOnly<Position>().All<PrevPos>());
}

void CopyPrevPosSystem::OnUpdate() {
    _query.ForEach([](PrevPos& prev, const Position& position) { prev.Value = position.Value; });
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::CopyPrevPosSystem);
