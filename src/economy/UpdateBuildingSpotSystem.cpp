/*
 * Carries the saved building records from the profile onto the spots in the scene and gives them
 * the current price. The hub signals only switch the system on, so several of them before its next
 * update cost a single pass. In that pass a record goes from the profile through kind resolution
 * to its spot and then back to the profile.
 */
#include "economy/UpdateBuildingSpotSystem.h"

#include "economy/BuildingSpot.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/Hub.h"
#include "frame/SimulationGroups.h"
#include "frame/SystemExt.h"
#include "interaction/PlaySettings.h"
#include "platform/ecs/World.h"
#include "platform/engine/Saturating.h"

namespace lotmerge::BuildingSpots {

using Buildings::BuildingSaveData;
using Buildings::BuildingSpot;
using Profile::PlayerProfile;
using SignalsFramework::Hub;

void UpdateBuildingSpotSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

// Grows linearly with the purchases: a base price of 100, an extra cost of 50 and 3 purchases give
// 100 + 50 x 3 = 250.
std::int32_t UpdateBuildingSpotSystem::CurrentPrice() {
    const RuntimeSettings::GameSettings& settings = Merging::PlaySettings::Game();
    // Past the int32 range a building costs the most a price can say, never a wrapped amount.
    return engine::SaturatingAdd(settings.BaseBuildingPrice(),
                                 engine::SaturatingMul(settings.ExtraBuildingCostPerPurchase(),
                                                       PlayerProfile::TotalBuildingsPurchased()));
}

void UpdateBuildingSpotSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    _spotQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<ecs::Managed<BuildingSpot>>());
    // The parameter is generic because the signals carry different payloads; none of them is used.
    const auto enable = [this](const auto&) { SetEnabled(true); };
    _subs.push_back(Hub::LoadNextDay.Subscribe(enable));
    _subs.push_back(Hub::LevelGenerationCompleted.Subscribe(enable));
    _subs.push_back(Hub::RefreshBuildingSpots.Subscribe(enable));
    _subs.push_back(Hub::BuildingSpawned.Subscribe(enable));
}

void UpdateBuildingSpotSystem::OnUpdate() {
    ecs::EntityManager& em = EntityManager();
    ecs::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    const std::int32_t price = CurrentPrice();
    const auto& buildingTemplate = Merging::PlaySettings::Game().BuildingTemplate().Asset;

    // Setting up a building creates entities, so the spots are gathered first.
    for (const ecs::Entity e : _spotQuery.ToEntityArray()) {
        BuildingSpot* spot = em.GetManagedComponent<BuildingSpot>(e);
        if (!spot) continue;
        const std::int32_t id = spot->CustomId();
        BuildingSaveData record;
        // The result is not checked: a spot with nothing saved takes the same path and gets a
        // record stored below.
        PlayerProfile::TryGetBuildingDataFor(id, record);
        // Set after the lookup, so the id is right whether or not a record was found.
        record.SpotId = id;
        BuildingSpot::ResolveUnknownKind(record);
        spot->SetState(record, buildingTemplate);
        spot->UpdatePriceText(price);
        ecb.SetComponent(e, Buildings::PurchaseData{price});
        // Cleared only after SetState has seen the flag, and then saved, so later refreshes do not
        // play the animation again.
        record.PlaySpawnAnim = false;
        PlayerProfile::SetBuildingData(id, record);
    }
    SetEnabled(false);
}

void UpdateBuildingSpotSystem::OnDestroy() {
    EntitiesExt::SystemExt::SafeDispose(_subs);
}

}  // namespace lotmerge::BuildingSpots

LOTMERGE_REGISTER_SYSTEM(lotmerge::BuildingSpots::UpdateBuildingSpotSystem);
