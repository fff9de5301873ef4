/*
 * Lets a held building trade places with whatever another spot holds. For each selected building
 * it looks for spots within the merge test radius, passes over those whose occupant it could merge
 * with, and exchanges the two saved records in the player profile. It moves no scene object
 * itself: the refresh signal has the spots rebuilt from their new records.
 */
#include "economy/BuildingSwapSystem.h"

#include <vector>

#include "economy/Building.h"
#include "economy/BuildingSpot.h"
#include "flow/PlayerProfile.h"
#include "frame/ComponentLookup.h"
#include "frame/Components.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "frame/SimulationGroups.h"
#include "interaction/MergeObjectsSystem.h"
#include "interaction/PlaySettings.h"
#include "platform/ecs/World.h"
#include "platform/physics/SceneColliders.h"

namespace lotmerge::Buildings {

using HybridTransformations::Position;
using Profile::PlayerProfile;
using SignalsFramework::Hub;

void BuildingSwapSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void BuildingSwapSystem::OnCreate() {
    _nextFrameECBSystem =
        &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    // A building already marked for decommissioning does not count as held, even if it is still
    // selected.
    _heldBuildingsQuery =
        GetEntityQuery(ecs::QueryDesc()
                           .ReadOnly<Position, Parking::Occupies, Merging::Selected>()
                           .ReadOnly<ecs::Managed<Building>>()
                           .None<Spawning::ShouldDecommission>());
}

void BuildingSwapSystem::OnUpdate() {
    const RuntimeSettings::GameSettings& settings = Merging::PlaySettings::Game();
    const float radius = settings.MergeCastTestRadius();
    const physics::LayerMask mask = Merging::PlaySettings::Mask(settings.BuildingMask());
    ecs::EntityManager& em = EntityManager();
    ecs::EntityCommandBuffer& ecb = _nextFrameECBSystem->CreateCommandBuffer();
    for (const ecs::Entity held : _heldBuildingsQuery.ToEntityArray()) {
        const glm::vec3 at = em.GetComponent<Position>(held).Value;
        const ecs::Entity ownSpot = em.GetComponent<Parking::Occupies>(held).Value;
        // This id is the profile key of the building's own spot; without it there is no record to
        // exchange.
        const auto* ownId = em.TryGetComponent<Levels::SceneObjectId>(ownSpot);
        if (!ownId) continue;
        const std::size_t count = physics::Physics::OverlapSphere(at, radius, _hitBuffer, mask);
        for (std::size_t i = 0; i < count; ++i) {
            BuildingSpot* spot =
                EntitiesExt::ComponentLookup::GetPhysRef<BuildingSpot>(_hitBuffer[i]);
            if (!spot) continue;
            const ecs::Entity target = spot->Entity();
            // Without this test, a building still close to its own spot would be let go at once.
            if (target == ownSpot) continue;
            // An empty spot, or one whose Occupied names no entity, goes straight on to the swap;
            // only a mergeable occupant stops it.
            const auto* occupied = em.TryGetComponent<Parking::Occupied>(target);
            if (occupied && !occupied->By.IsNull() &&
                Merging::MergeObjectsSystem::CanMergeTogetherIgnoreOccupation(held, occupied->By,
                                                                              em))
                continue;
            const std::int32_t targetId = spot->CustomId();
            BuildingSaveData targetRecord;
            BuildingSaveData ownRecord;
            // Both records are read before either is written, otherwise the second read could
            // return the record just stored. For a building of spot 3 held over spot 7, the record
            // of 7 is stored under 3 and the record of 3 under 7.
            PlayerProfile::TryGetBuildingDataFor(targetId, targetRecord);
            PlayerProfile::TryGetBuildingDataFor(ownId->Value, ownRecord);
            // Each record names its new spot at once; the refresh would fix it later this tick.
            targetRecord.SpotId = ownId->Value;
            targetRecord.PlaySpawnAnim = true;
            ownRecord.SpotId = targetId;
            ownRecord.PlaySpawnAnim = true;
            PlayerProfile::SetBuildingData(ownId->Value, targetRecord);
            PlayerProfile::SetBuildingData(targetId, ownRecord);
            ecb.RemoveComponent<Merging::Selected>(held);
            // Fired after both records are stored, since the spots are rebuilt from them.
            SignalsFramework::SignalExt::Fire(Hub::RefreshBuildingSpots);
        }
    }
}

}  // namespace lotmerge::Buildings

LOTMERGE_REGISTER_SYSTEM(lotmerge::Buildings::BuildingSwapSystem);
