#pragma once
// Merges a held car or building into an equal one nearby, while the finger is still down:
// for each entity with Position, MergeData and Selected, the mergeables whose colliders touch
// a sphere of MergeCastTestRadius around it (MergeMask layers, in hit order) are tried in turn;
// the first equal one is merged by the record of its next tier, and the held one is marked
// ShouldDecommission (simulation-start buffer) for retirement later in the same tick. At most
// one merge per held entity per tick.

#include "platform/ecs/System.h"
#include "platform/physics/Hits.h"

namespace lotmerge::ecs {
class EntityCommandBufferSystem;
}

namespace lotmerge::Merging {

class MergeObjectsSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // Two different entities, both on a spot (Occupies), `to` with MergeData, and `from`'s
    // MergeData can merge with `to`'s.
    static bool CanMergeTogether(ecs::Entity from, ecs::Entity to, const ecs::EntityManager& em);
    // The same without the spot tests.
    static bool CanMergeTogetherIgnoreOccupation(ecs::Entity from, ecs::Entity to,
                                                 const ecs::EntityManager& em);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    physics::OverlapBuffer _buffer{};
    ecs::EntityCommandBufferSystem* _beginFrameECBSystem = nullptr;
    ecs::EntityQuery _selectedQuery;
};

}  // namespace lotmerge::Merging
