/*
 * Sells a building spot to the player who taps it. OnUpdate casts a sphere along the tap's ray,
 * walks the hits until one passes the checks, and asks GenerateBuildingId for a kind before any
 * coins are taken. PurchaseBuildingAt then writes the sale to the profile and announces it. Which
 * kind is sold depends on the free spots and on the levels of the kinds owned, not on the spot
 * tapped.
 */
#include "economy/TryPurchaseBuildingSystem.h"

#include <algorithm>

#include "content/lookup/RecordLookupExt.h"
#include "content/records/BuildingData.h"
#include "content/settings/FXSettings.h"
#include "content/settings/Settings.h"
#include "content/tiering/EntityTier.h"
#include "economy/BuildingSpot.h"
#include "economy/UpdateBuildingSpotSystem.h"
#include "flow/CoinLedger.h"
#include "flow/PlayerProfile.h"
#include "frame/ComponentLookup.h"
#include "frame/Components.h"
#include "frame/Hub.h"
#include "frame/SimulationGroups.h"
#include "interaction/LobbyAccess.h"
#include "interaction/PlaySettings.h"
#include "platform/engine/Saturating.h"
#include "platform/log/Log.h"
#include "platform/physics/SceneColliders.h"

namespace lotmerge::BuildingSpots {

using Buildings::BuildingData;
using Buildings::BuildingSaveData;
using Buildings::BuildingSpot;
using Profile::PlayerProfile;

void TryPurchaseBuildingSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<BuildingSpots::UpdateBuildingSpotSystem>();
}

void TryPurchaseBuildingSystem::OnCreate() {
    // Updates run only while a tap-down entity exists, so an idle tick costs no cast.
    RequireForUpdate<Input::TapDownData>();
    _tapDownQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<Input::TapDownData>());
    _buildingSpotQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<ecs::Managed<BuildingSpot>>());
    _occupiedBuildingSpotQuery =
        GetEntityQuery(ecs::QueryDesc().ReadOnly<ecs::Managed<BuildingSpot>, Parking::Occupied>());
    _gameRunningQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<GM::GameRunning>());
    _forceAllowDragQuery =
        GetEntityQuery(ecs::QueryDesc().ReadOnly<ecs::Managed<UI::LobbyScreen>, GM::Active>());
    _tempBuffer.reserve(4);
}

bool TryPurchaseBuildingSystem::CanInteract() const {
    // Either is enough: a running game, or a lobby screen entity that is marked active.
    return !_gameRunningQuery.IsEmpty() || !_forceAllowDragQuery.IsEmpty();
}

void TryPurchaseBuildingSystem::OnUpdate() {
    if (!CanInteract()) return;
    Input::TapDownData tap;
    if (!_tapDownQuery.TryGetSingleton(tap)) return;

    const RuntimeSettings::GameSettings& settings = Merging::PlaySettings::Game();
    const std::size_t hits = physics::Physics::SphereCast(
        tap.ScreenRay.Origin, settings.BuildingPurchaseCastRadius(), tap.ScreenRay.Direction,
        settings.InputDepth(), _buffer, Merging::PlaySettings::Mask(settings.BuildingMask()));
    const std::int64_t currency = PlayerProfile::SoftCurrency();
    // The spots' PurchaseData and tags follow a purchase only after their refresh and the
    // next-frame playback; a tap in between must already pay the risen price and find the
    // bought spot sold, so both come from the profile, which a purchase changes at once.
    const std::int32_t price = UpdateBuildingSpotSystem::CurrentPrice();
    ecs::EntityManager& em = EntityManager();

    for (std::size_t i = 0; i < hits; ++i) {
        BuildingSpot* spot = nullptr;
        if (!EntitiesExt::ComponentLookup::TryGetPhysRef<BuildingSpot>(_buffer[i], spot)) continue;
        const ecs::Entity e = spot->Entity();
        if (!em.HasComponent<Buildings::PurchaseData>(e)) continue;
        // Price and balance were read once before the loop, and this check keeps the subtraction
        // below from going under zero: 100 coins buy at a price of 100, 99 do not.
        if (currency < price || !em.HasComponent<Buildings::NonPurchased>(e)) continue;
        const std::int32_t spotId = em.GetComponent<Levels::SceneObjectId>(e).Value;
        BuildingSaveData record;
        PlayerProfile::TryGetBuildingDataFor(spotId, record);
        // The tags checked above can still show the spot as unsold after a purchase; the saved
        // record cannot, so it has the last word.
        if (record.IsPurchased || !record.CanBePurchased) continue;
        // An Occupied component whose By is null does not block the sale.
        if (const auto* occupied = em.TryGetComponent<Parking::Occupied>(e);
            occupied && !occupied->By.IsNull())
            continue;

        // Coins are taken only for a building that can be made.
        const BuildingChoice choice = GenerateBuildingId();
        // Returns instead of trying the next hit, because the choice does not depend on the spot
        // and another one would fare no better. No coins have been taken at this point.
        if (!choice.Data) {
            log::Warning("TryPurchaseBuildingSystem:: no building kind to buy for spot {}",
                         spot->CustomId());
            return;
        }
        PlayerProfile::SetSoftCurrency(currency - price);
        Profile::CoinLedger::Spend(price);
        if (const auto* fx = RuntimeSettings::Settings::FXSettings();
            fx && !fx->PurchaseVFX().IsNone())
            SignalsFramework::Hub::RequestVFX.OnNext(
                {fx->PurchaseVFX().Asset, spot->GetTransform().Position()});
        PurchaseBuildingAt(spotId, choice);
        // One tap buys one building at most, even when the sphere touches several spots.
        return;
    }
}

// Needs a choice with non-null Data, which the caller has checked. The whole record is replaced,
// so nothing of the spot's earlier record remains.
void TryPurchaseBuildingSystem::PurchaseBuildingAt(std::int32_t spotId,
                                                   const BuildingChoice& choice) {
    BuildingSaveData record;
    record.SpotId = spotId;
    record.BuildingDataId = choice.Data->Id();
    record.IsPurchased = true;
    record.CanBePurchased = false;
    // An override of -1 means none: the building then starts at the level the profile gives for
    // its kind. Any other value is used as it is.
    record.UpgradeLevel = choice.OverrideLevel == -1
                              ? PlayerProfile::GetMaxUpgradeLevelFor(record.BuildingDataId)
                              : choice.OverrideLevel;
    record.PlaySpawnAnim = true;
    PlayerProfile::SetBuildingData(spotId, record);
    // The saturating sum stays at the largest int32 instead of wrapping to a negative count.
    PlayerProfile::SetTotalBuildingsPurchased(
        engine::SaturatingAdd(PlayerProfile::TotalBuildingsPurchased(), std::int32_t{1}));
    // Sent after the profile is written, so observers that read it find the new building.
    SignalsFramework::Hub::BuildingSpawned.OnNext(rx::Unit{});
}

// Prefers a kind not yet owned while at least two spots are free. For the last one a new kind
// comes only when the owned kinds are at their maximum, and it then starts at its own maximum.
// Otherwise the lowest-level owned kind is repeated. With 5 spots and 3 occupied, 2 are free and a
// new kind is rolled; with 4 occupied and an owned kind at level 3 of 5, that kind or a lower one
// is bought again.
TryPurchaseBuildingSystem::BuildingChoice TryPurchaseBuildingSystem::GenerateBuildingId() {
    // Locked and purchasable spots both count as free.
    const int free = _buildingSpotQuery.CalculateEntityCount() -
                     _occupiedBuildingSpotQuery.CalculateEntityCount();
    if (free >= 2) {
        if (const BuildingData* fresh = TryRollExcludingCurrentBuildings()) return {fresh, -1};
    } else if (IsAllBuildingsMaxLevel()) {
        if (const BuildingData* fresh = TryRollExcludingCurrentBuildings())
            return {fresh, fresh->MaxUpgradeLevel()};
    }
    // Also reached when a roll finds no new kind. Data is null if there is no owned kind to repeat
    // either, and the caller then refuses the sale.
    return {PickLowestUpgradeLevelBuilding(), -1};
}

const BuildingData* TryPurchaseBuildingSystem::TryRollExcludingCurrentBuildings() {
    // The table is refilled on each call, since the owned kinds change with purchases. It is
    // cleared before the early return, so no old entries stay in it.
    _tempProbabilityTable.Clear();
    if (!_buildingTable) return nullptr;
    const auto& owned = PlayerProfile::BuildingUpgradeLevels();
    for (const Tiering::WeightedRecord& entry : _buildingTable->WeightedObjects()) {
        const auto* data = dynamic_cast<const BuildingData*>(entry.Record);
        // The cast gives null for a record that is not a building, and such entries are left out
        // along with owned kinds.
        if (data && !owned.contains(data->Id())) _tempProbabilityTable.Add(entry.Weight, data);
    }
    if (_tempProbabilityTable.Empty()) return nullptr;
    return _tempProbabilityTable.Roll();
}

bool TryPurchaseBuildingSystem::IsAllBuildingsMaxLevel() {
    for (const auto& [id, level] : PlayerProfile::BuildingUpgradeLevels()) {
        const BuildingData* data = nullptr;
        // A kind that cannot be looked up has no maximum to compare with, so it does not count
        // against the result.
        if (!Persistence::RecordLookupExt::TryGetRecord(id, data)) continue;
        if (level < data->MaxUpgradeLevel()) return false;
    }
    // Also true when nothing is owned, in which case the caller tries a new kind.
    return true;
}

const BuildingData* TryPurchaseBuildingSystem::PickLowestUpgradeLevelBuilding() {
    _tempBuffer.clear();
    for (const auto& [id, level] : PlayerProfile::BuildingUpgradeLevels()) {
        const BuildingData* data = nullptr;
        // A kind the content no longer has cannot be bought again.
        if (Persistence::RecordLookupExt::TryGetRecord(id, data))
            _tempBuffer.push_back({id, level});
    }
    if (_tempBuffer.empty()) return nullptr;
    // The stable sort settles ties by the order of the profile's collection: for levels 2, 1, 1
    // the first kind at level 1 is picked.
    std::stable_sort(_tempBuffer.begin(), _tempBuffer.end(),
                     [](const BuildingLevel& a, const BuildingLevel& b) {
                         return a.UpgradeLevel < b.UpgradeLevel;
                     });
    const BuildingData* data = nullptr;
    // The buffer holds ids, not records, so the winner is looked up again; the same lookup
    // succeeded for it in the loop above.
    Persistence::RecordLookupExt::TryGetRecord(_tempBuffer.front().Id, data);
    return data;
}

}  // namespace lotmerge::BuildingSpots

LOTMERGE_REGISTER_SYSTEM(lotmerge::BuildingSpots::TryPurchaseBuildingSystem);
