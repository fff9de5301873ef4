/*
 * Brings building spots and saved records together after a level change. The spots are gathered by
 * id, then each id's record is read from the profile or created there, and the spot is set to it
 * with the building template.
 */
#include "economy/LoadBuildingsSystem.h"

#include "economy/BuildingSpot.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "interaction/PlaySettings.h"

namespace lotmerge::Buildings {

using Profile::PlayerProfile;

void LoadBuildingsSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

void LoadBuildingsSystem::OnCreate() {
    RequireForUpdate<GM::LevelChangedData>();
    _spotQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<ecs::Managed<BuildingSpot>>());
}

void LoadBuildingsSystem::OnUpdate() {
    ecs::EntityManager& em = EntityManager();
    // A later spot with the same id replaces an earlier one.
    _spots.clear();
    for (const ecs::Entity e : _spotQuery.ToEntityArray())
        if (BuildingSpot* spot = em.GetManagedComponent<BuildingSpot>(e))
            _spots[spot->CustomId()] = spot;

    const auto& buildingTemplate = Merging::PlaySettings::Game().BuildingTemplate().Asset;
    for (const auto& [id, spot] : _spots) {
        BuildingSaveData record;
        if (PlayerProfile::TryGetBuildingDataFor(id, record)) {
            // ResolveUnknownKind works on this local copy, so what it changes reaches the profile
            // only through the store below.
            if (BuildingSpot::ResolveUnknownKind(record))
                PlayerProfile::SetBuildingData(id, record);
        } else {
            // Starts from a clean record, so nothing a failed lookup may have written to it gets
            // stored.
            record = BuildingSaveData{};
            record.SpotId = id;
            record.CanBePurchased = spot->ForSaleFromStart();
            PlayerProfile::SetBuildingData(id, record);
        }
        spot->SetState(record, buildingTemplate);
    }
}

}  // namespace lotmerge::Buildings

LOTMERGE_REGISTER_SYSTEM(lotmerge::Buildings::LoadBuildingsSystem);
