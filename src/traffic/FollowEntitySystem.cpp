/*
 * Copies each followed entity's position into the follower's TargetPos, then places the followers
 * from that stored value in a second pass.
 */
#include "traffic/FollowEntitySystem.h"

#include "frame/Components.h"
#include "platform/ecs/PlatformSystems.h"

namespace lotmerge::Movement {

using HybridTransformations::Position;

void FollowEntitySystem::Declare(ecs::SystemDeclaration& d) {
    (void)d;
}

void FollowEntitySystem::OnCreate() {
    _targetQuery = GetEntityQuery(ecs::QueryDesc().All<FollowEntity>());
    _placeQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<FollowEntity>().All<Position>());
}

void FollowEntitySystem::OnUpdate() {
    ecs::EntityManager& em = EntityManager();
    // This pass writes no Position, so an entity following another follower sees where that one
    // stood before this update.
    _targetQuery.ForEach([&](FollowEntity& follow) {
        // A destroyed target leaves TargetPos as it was, freezing the follower in place.
        if (const Position* target = em.TryGetComponent<Position>(follow.Entity))
            follow.TargetPos = target->Value;
    });
    // For example, a TargetPos of (5,0,1) with an Offset of (0,2,0) gives (5,2,1).
    _placeQuery.ForEach([](Position& position, const FollowEntity& follow) {
        position.Value = follow.TargetPos + follow.Offset;
    });
}

}  // namespace lotmerge::Movement

LOTMERGE_REGISTER_SYSTEM(lotmerge::Movement::FollowEntitySystem);
