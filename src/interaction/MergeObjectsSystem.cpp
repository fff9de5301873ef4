/*
 * Turns physics contacts around a held entity into merges. Each collider found is mapped to its
 * mergeable, then to that mergeable's entity, and CanMergeTogether filters the pairs. The merge
 * itself is applied at once by the next tier's record, working on the MergeTarget handles of both
 * entities, while the held entity's retirement mark is only queued.
 */
#include "interaction/MergeObjectsSystem.h"

#include "content/lookup/RecordLookupExt.h"
#include "content/records/IMergeDataHandler.h"
#include "frame/ComponentLookup.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "interaction/IDraggable.h"
#include "interaction/MergeTarget.h"
#include "interaction/PlaySettings.h"
#include "platform/ecs/World.h"
#include "platform/physics/SceneColliders.h"

namespace lotmerge::Merging {

using HybridTransformations::Position;
using Parking::Occupies;

void MergeObjectsSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

bool MergeObjectsSystem::CanMergeTogether(ecs::Entity from, ecs::Entity to,
                                          const ecs::EntityManager& em) {
    // An object without a spot can neither merge nor be merged into, even when the tiers fit.
    if (!em.HasComponent<Occupies>(from) || !em.HasComponent<Occupies>(to)) return false;
    return CanMergeTogetherIgnoreOccupation(from, to, em);
}

bool MergeObjectsSystem::CanMergeTogetherIgnoreOccupation(ecs::Entity from, ecs::Entity to,
                                                          const ecs::EntityManager& em) {
    // The sphere is centred on the held object and can find its own collider, so an entity must be
    // kept from matching itself. The component tests have to precede the reads below.
    if (from == to || !em.HasComponent<MergeData>(to) || !em.HasComponent<MergeData>(from))
        return false;
    return em.GetComponent<MergeData>(from).CanMergeWith(em.GetComponent<MergeData>(to));
}

void MergeObjectsSystem::OnCreate() {
    _beginFrameECBSystem = &GetWorld().GetOrCreateSystem<ecs::SimulationStartCommandBufferSystem>();
    _selectedQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<Position, MergeData, Selected>());
}

void MergeObjectsSystem::OnUpdate() {
    const RuntimeSettings::GameSettings& settings = PlaySettings::Game();
    const float radius = settings.MergeCastTestRadius();
    // If the settings name no merge mask, the mask is empty and the sphere finds no partner.
    const physics::LayerMask mask = PlaySettings::Mask(settings.MergeMask());
    ecs::EntityManager& em = EntityManager();
    ecs::EntityCommandBuffer& ecb = _beginFrameECBSystem->CreateCommandBuffer();

    // A merge swaps models and raises channels, so the held entities are gathered first.
    for (const ecs::Entity held : _selectedQuery.ToEntityArray()) {
        // The list is a snapshot, and a merge made for an earlier entry can change a later one, so
        // each entity is matched again before its components are read.
        if (!_selectedQuery.Matches(held)) continue;
        const glm::vec3 position = em.GetComponent<Position>(held).Value;
        // The buffer is reused between queries; only its first `hits` entries belong to this one.
        const std::size_t hits = physics::Physics::OverlapSphere(position, radius, _buffer, mask);
        for (std::size_t i = 0; i < hits; ++i) {
            IMergeable* mergeable = nullptr;
            if (!EntitiesExt::ComponentLookup::TryGetPhysRef<IMergeable>(_buffer[i], mergeable))
                continue;
            const ecs::Entity partner = mergeable->Entity();
            if (!CanMergeTogether(held, partner, em)) continue;

            const IMergeDataHandler* next = nullptr;
            auto* from = em.GetManagedComponent<MergeTarget>(held);
            auto* to = em.GetManagedComponent<MergeTarget>(partner);
            // Evaluated left to right: a missing record or handle means ApplyMergeFor is not
            // called. The held entity is marked only when that call returns true, so a refused
            // merge leaves it in play.
            if (Persistence::RecordLookupExt::TryGetRecord<IMergeDataHandler>(
                    em.GetComponent<MergeData>(partner).NextTierDataId, next) &&
                from && to && next->ApplyMergeFor(*from, *to))
                ecb.AddComponent<Spawning::ShouldDecommission>(held);
            // Ends the search at the first compatible partner, whether or not the merge was
            // applied. With three hits where the first does not fit and the other two do, the
            // second is tried and the third is not reached.
            break;
        }
    }
}

}  // namespace lotmerge::Merging

LOTMERGE_REGISTER_SYSTEM(lotmerge::Merging::MergeObjectsSystem);
