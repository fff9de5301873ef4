/*
 * Draws one entry from a query of locked spots each time a day or a level completes and writes a
 * new record for it to the player profile; nothing on the spot's entity is changed here.
 */
#include "economy/UnlockBuildingSpotSystem.h"

#include "economy/BuildingSpot.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/Hub.h"
#include "frame/SimulationGroups.h"
#include "frame/SystemExt.h"
#include "platform/random/Random.h"

namespace lotmerge::BuildingSpots {

using SignalsFramework::Hub;

void UnlockBuildingSpotSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void UnlockBuildingSpotSystem::OnCreate() {
    // Spots tagged NonPurchased are left out, so a draw is not spent on one that is already for
    // sale.
    _lockedSpotsQuery = GetEntityQuery(ecs::QueryDesc()
                                           .ReadOnly<ecs::Managed<Buildings::BuildingSpot>>()
                                           .ReadOnly<Buildings::Locked, Levels::SceneObjectId>()
                                           .None<Buildings::NonPurchased>());
    _subs.push_back(Hub::DayComplete.Subscribe([this](const rx::Unit&) { UnlockRandomSpot(); }));
    _subs.push_back(Hub::LevelComplete.Subscribe([this](const rx::Unit&) { UnlockRandomSpot(); }));
    // Works on hub notifications only.
    SetEnabled(false);
}

void UnlockBuildingSpotSystem::UnlockRandomSpot() {
    const std::vector<ecs::Entity> spots = _lockedSpotsQuery.ToEntityArray();
    if (spots.empty()) return;
    // The empty check above has to come first, because an empty list has no valid index to draw.
    const ecs::Entity chosen =
        spots[static_cast<std::size_t>(random::Range(0, static_cast<int>(spots.size())))];
    const std::int32_t id = EntityManager().GetComponent<Levels::SceneObjectId>(chosen).Value;
    // The record is built from defaults and not read from the profile, so nothing saved earlier
    // for this spot is carried into it.
    Buildings::BuildingSaveData record;
    record.SpotId = id;
    record.CanBePurchased = true;
    Profile::PlayerProfile::SetBuildingData(id, record);
}

void UnlockBuildingSpotSystem::OnDestroy() {
    // The handlers capture this system, so they must not outlive it.
    EntitiesExt::SystemExt::SafeDispose(_subs);
}

}  // namespace lotmerge::BuildingSpots

LOTMERGE_REGISTER_SYSTEM(lotmerge::BuildingSpots::UnlockBuildingSpotSystem);
