/*
 * Keeps one building spot in step with its saved record. SetState compares the incoming record
 * with the one shown, decommissions the old building, then either sets up a pooled building or
 * shows one of the two unbuilt looks, changing scene objects and entity components together.
 * Outside SetupEntity the entity is touched only when the bridge is initialized, so the scene side
 * works without it. Upgrade levels are read and written in the player profile under the custom id,
 * so the id has to be set before they are used.
 */
#include "economy/BuildingSpot.h"

#include <string>

#include "content/lookup/RecordLookupExt.h"
#include "content/records/BuildingData.h"
#include "economy/Building.h"
#include "economy/BuildingUpgradeLevel.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "support/pooling/PoolingExt.h"

namespace lotmerge::Buildings {

using Parking::Occupied;
using Parking::Occupies;
using Profile::PlayerProfile;

EntitiesExt::EntityBehaviour* BuildingSpot::Bridge() const {
    return _entityBehaviour.Get(Object());
}

scene::Transform& BuildingSpot::TargetTransform() const {
    if (scene::Transform* t = _targetTransform.Get()) return *t;
    return GetTransform();
}

ecs::Entity BuildingSpot::Entity() const {
    return _entityBehaviour.EntityOf(Object());
}

void BuildingSpot::SetBuilding(Buildings::Building* building) {
    _building =
        building ? scene::Ref<Buildings::Building>(*building) : scene::Ref<Buildings::Building>();
}

std::int32_t BuildingSpot::UpgradeLevel() const {
    BuildingSaveData record;
    PlayerProfile::TryGetBuildingDataFor(CustomId(), record);
    return record.UpgradeLevel;
}

// Reads the whole record and changes just the level, so the kind and purchase state are written
// back as they were. The component and the star display are updated here directly, because
// SetState would not react to a record that differs only in level.
void BuildingSpot::SetUpgradeLevel(std::int32_t level) {
    BuildingSaveData record;
    PlayerProfile::TryGetBuildingDataFor(CustomId(), record);
    record.UpgradeLevel = level;
    PlayerProfile::SetBuildingData(CustomId(), record);
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (bridge && bridge->IsInitialized()) bridge->AddSet(UpgradeData{level});
    if (BuildingUpgradeLevel* display = _buildingUpgradeLevel.Get())
        display->SetUpgradeLevel(level);
}

bool BuildingSpot::ResolveUnknownKind(BuildingSaveData& record) {
    if (!record.IsPurchased) return false;
    const BuildingData* data = nullptr;
    if (Persistence::RecordLookupExt::TryGetRecord(record.BuildingDataId, data)) return false;
    // Logged before the record is overwritten, while it still names the missing kind.
    log::Warning(
        "BuildingSpot:: spot {} holds building '{}', which the content does not have; the spot "
        "is for sale again",
        record.SpotId, record.BuildingDataId.View());
    // Starting from a fresh record leaves the unknown kind and its level behind; only the spot id
    // is carried over.
    BuildingSaveData forSale;
    forSale.SpotId = record.SpotId;
    forSale.CanBePurchased = true;
    record = forSale;
    return true;
}

void BuildingSpot::SetState(const BuildingSaveData& record,
                            const std::shared_ptr<const scene::Template>& buildingTemplate) {
    // A record that only goes from level 1 to level 2 counts as equal and returns here, so the
    // standing building is neither replaced nor animated again.
    if (record == _data) return;
    // Stored before the setup below, because a failed SetupBuilding replaces it with the invalid
    // record; storing it afterwards would undo that and block the retry.
    _data = record;
    if (Buildings::Building* building = _building.Get()) {
        building->Decommission();
        SetBuilding(nullptr);
    }
    if (record.IsPurchased)
        SetupBuilding(record, buildingTemplate);
    else
        SetLockedState(record);
}

void BuildingSpot::SetupBuilding(const BuildingSaveData& record,
                                 const std::shared_ptr<const scene::Template>& buildingTemplate) {
    const BuildingData* data = nullptr;
    Persistence::RecordLookupExt::TryGetRecord(record.BuildingDataId, data);
    auto* building =
        data ? Pooling::PoolingExt::Pool<Buildings::Building>(buildingTemplate) : nullptr;
    // Both failures end here: an unknown kind, for which the pool is not even asked, and a
    // template that yields no Building.
    if (!building) {
        log::Error("BuildingSpot:: spot {} cannot set up building '{}': {}", CustomId(),
                   record.BuildingDataId.View(),
                   data ? "the building template gives no Building" : "no such building kind");
        // Shown as an empty spot; the next refresh tries again.
        BuildingSaveData locked = record;
        // With both flags off the copy selects the locked, non-purchasable look, so a spot whose
        // saved record is still purchased is not offered for sale. The saved record itself is not
        // changed.
        locked.IsPurchased = false;
        locked.CanBePurchased = false;
        SetLockedState(locked);
        // SetState has already stored the failed record; with the invalid one in its place, the
        // same record counts as a change next time.
        _data = BuildingSaveData::Invalid();
        return;
    }

    Show(_lockedState, false);
    Show(_nonPurchasableState, false);
    Show(_purchasableState, false);
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    // Without an initialized bridge the building is still placed and shown; only the spot's own
    // components are left out.
    const bool live = bridge && bridge->IsInitialized();
    if (live) {
        bridge->Remove<Locked>();
        bridge->Remove<NonPurchased>();
    }

    SetBuilding(building);
    // The order matters: Initialize hands over the kind that SetupModel builds from, the placement
    // comes before the entrance is read in world space, and SetupModel finds the marker that
    // EntrancePosition uses.
    building->Initialize(*data, *this);
    building->SetPositionRotation(TargetPosition(), TargetRotation());
    building->SetupModel();
    // Read at full size: the appear animation starts from a tiny building.
    const glm::vec3 entrance = building->EntrancePosition();
    if (record.PlaySpawnAnim) building->PlaySpawnAnim();
    if (BuildingUpgradeLevel* display = _buildingUpgradeLevel.Get()) {
        // This also makes the display visible again after SetLockedState has hidden it.
        display->SetUpgradeLevel(record.UpgradeLevel);
        display->Follow(building->Entity(), _upgradeLevelsOffset);
    }

    if (!live) return;
    bridge->AddSet(UpgradeData{record.UpgradeLevel});
    bridge->AddSet(BuildingEntranceData{entrance});
    const ecs::Entity buildingEntity = building->Entity();
    // The two components link spot and building both ways; the swap system gets from a held
    // building to its spot through Occupies. Occupied is set even when the building's entity is
    // null, so readers must check its value, while the link back needs a real entity to sit on.
    bridge->AddSet(Occupied{buildingEntity});
    if (!buildingEntity.IsNull())
        bridge->Buffer().AddComponent(buildingEntity, Occupies{bridge->Entity()});
}

void BuildingSpot::SetLockedState(const BuildingSaveData& record) {
    if (EntitiesExt::EntityBehaviour* bridge = Bridge(); bridge && bridge->IsInitialized()) {
        // Losing Occupied and BuildingEntranceData also takes the spot out of the built spots that
        // visitors are steered to.
        bridge->Remove<BuildingEntranceData>();
        bridge->Remove<UpgradeData>();
        bridge->Remove<Occupied>();
        bridge->Add<Locked>();
        // A spot that is no longer for sale must not stay buyable.
        if (record.CanBePurchased)
            bridge->Add<NonPurchased>();
        else
            bridge->Remove<NonPurchased>();
    }
    // The locked object is shown for both unbuilt looks, together with exactly one of the other
    // two.
    Show(_lockedState, true);
    Show(_nonPurchasableState, !record.CanBePurchased);
    Show(_purchasableState, record.CanBePurchased);
    if (BuildingUpgradeLevel* display = _buildingUpgradeLevel.Get()) display->Toggle(false);
}

void BuildingSpot::UpdatePriceText(std::int32_t price) {
    _purchaseText = std::to_string(price);
}

// Neither _data nor the spot's components change here; they stay as they are until a different
// record arrives through SetState.
void BuildingSpot::RemoveMergedBuilding() {
    SetBuilding(nullptr);
}

void BuildingSpot::Show(const scene::Ref<scene::SceneObject>& object, bool shown) {
    if (scene::SceneObject* o = object.Get()) o->SetActive(shown);
}

void BuildingSpot::SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (!bridge) return;
    bridge->Add(this);
    // A spot standing in the scene without being placed by a map is usable as it stands.
    buffer.SetComponent(entity, HybridTransformations::Position{TargetPosition()});
    buffer.SetComponent(entity, HybridTransformations::Rotation{TargetRotation()});
    // Written here as well as in SetCustomId, because that method skips the entity while the
    // bridge is not initialized.
    buffer.SetComponent(entity, Levels::SceneObjectId{CustomId()});
}

void BuildingSpot::SetTRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    // The base call moves the object first, so the target position and rotation read below already
    // reflect the new placement.
    MapElement::SetTRS(position, rotation, scale);
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (!bridge || !bridge->IsInitialized()) return;
    bridge->Set(HybridTransformations::Position{TargetPosition()});
    bridge->Set(HybridTransformations::Rotation{TargetRotation()});
}

void BuildingSpot::SetCustomId(std::int32_t id) {
    MapElement::SetCustomId(id);
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (bridge && bridge->IsInitialized()) bridge->Set(Levels::SceneObjectId{id});
}

void BuildingSpot::Commission() {
    // The first SetState after commissioning always applies.
    _data = BuildingSaveData::Invalid();
    MapElement::Commission();
}

void BuildingSpot::Decommission() {
    // The reference is cleared first, so HasBuilding already answers false while the building is
    // being decommissioned.
    if (Buildings::Building* building = _building.Get()) {
        SetBuilding(nullptr);
        building->Decommission();
    }
    MapElement::Decommission();
}

void BuildingSpot::ReadFields(scene::FieldReader& fields) {
    MapElement::ReadFields(fields);
    fields.Read("targetTransform", _targetTransform);
    fields.Read("entityBehaviour", _entityBehaviour.Authored());
    fields.Read("lockedState", _lockedState);
    fields.Read("nonPurchasableState", _nonPurchasableState);
    fields.Read("purchasableState", _purchasableState);
    fields.Read("forSaleFromStart", _forSaleFromStart);
    fields.Read("buildingUpgradeLevel", _buildingUpgradeLevel);
    fields.Read("upgradeLevelsOffset", _upgradeLevelsOffset);
}

}  // namespace lotmerge::Buildings

LOTMERGE_REGISTER_COMPONENT(lotmerge::Buildings::BuildingSpot, "BuildingSpot");
