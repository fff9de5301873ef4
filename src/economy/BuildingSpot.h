#pragma once
// A building spot on the map. What stands on it lives in the player profile as the spot's
// saved record (keyed by the spot's custom id); SetState rebuilds the spot from a record:
//   locked        not purchased, not for sale   Locked                 locked + non-purchasable
//   look purchasable   not purchased, for sale       Locked, NonPurchased   locked + purchasable
//   look built         purchased                     UpgradeData, BuildingEntranceData, Occupied
//   (by the
//                                               building; the building has Occupies)
// The entity stands at the target transform (Position, Rotation), is named by SceneObjectId
// and carries PurchaseData (the price, set by the spot refresh). All changes to its entity go
// through the bridge's begin-frame buffer.
//
// Authored fields: "targetTransform" (where the building stands; default: this object),
// "entityBehaviour" (default: the one on this object), "lockedState", "nonPurchasableState",
// "purchasableState" (paths to the state objects, each may be null), "buildingUpgradeLevel"
// (path to the level display, or null), "upgradeLevelsOffset" (the display's offset from the
// building, default [0, 4, 0]), "forSaleFromStart" (bool, default false: a spot the profile
// has no record of starts for sale instead of locked; the shipped maps use none), "customId".

#include <cstdint>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/level/MapElement.h"
#include "flow/BuildingSaveData.h"
#include "frame/BridgeRef.h"
#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace lotmerge::Buildings {

class Building;
class BuildingData;
class BuildingUpgradeLevel;

class BuildingSpot : public Levels::MapElement, public EntitiesExt::IEntitySupplier {
public:
    ecs::Entity Entity() const;
    // The attached building, or null.
    Buildings::Building* Building() const { return _building.Get(); }
    void SetBuilding(Buildings::Building* building);
    bool HasBuilding() const { return _building.Get() != nullptr; }
    // The level display, or null.
    BuildingUpgradeLevel* UpgradeLevelDisplay() const { return _buildingUpgradeLevel.Get(); }
    // The record the spot shows now.
    const BuildingSaveData& Data() const { return _data; }
    // A spot without a saved record starts for sale (else locked).
    bool ForSaleFromStart() const { return _forSaleFromStart; }
    glm::vec3 TargetPosition() const { return TargetTransform().Position(); }
    glm::quat TargetRotation() const { return TargetTransform().Rotation(); }

    // The upgrade level of the spot's saved record (0 when it has none).
    std::int32_t UpgradeLevel() const;
    // Stores the level in the spot's saved record and in UpgradeData.
    void SetUpgradeLevel(std::int32_t level);

    // Shows `record`; does nothing when it equals the record shown (level and animation flag
    // are not compared). A built record takes a building of `buildingTemplate` from the pool.
    void SetState(const BuildingSaveData& record,
                  const std::shared_ptr<const scene::Template>& buildingTemplate);
    // The price label shows `price` in decimal digits.
    void UpdatePriceText(std::int32_t price);
    const std::string& PurchaseText() const { return _purchaseText; }
    // The building was merged away: forget it without decommissioning it.
    void RemoveMergedBuilding();

    // A built record whose building kind the content does not have (a kind removed from the
    // game) cannot be shown: it is turned into a record of the same spot that is for sale,
    // with a warning. True when the record was changed (the caller stores it).
    static bool ResolveUnknownKind(BuildingSaveData& record);

    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;
    void SetTRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale) override;
    void SetCustomId(std::int32_t id) override;
    void Commission() override;
    void Decommission() override;
    void ReadFields(scene::FieldReader& fields) override;

private:
    EntitiesExt::EntityBehaviour* Bridge() const;
    scene::Transform& TargetTransform() const;
    void SetupBuilding(const BuildingSaveData& record,
                       const std::shared_ptr<const scene::Template>& buildingTemplate);
    void SetLockedState(const BuildingSaveData& record);
    static void Show(const scene::Ref<scene::SceneObject>& object, bool shown);

    scene::Ref<scene::Transform> _targetTransform;
    EntitiesExt::BridgeRef _entityBehaviour;
    scene::Ref<scene::SceneObject> _lockedState;
    scene::Ref<scene::SceneObject> _nonPurchasableState;
    scene::Ref<scene::SceneObject> _purchasableState;
    std::string _purchaseText;
    scene::Ref<BuildingUpgradeLevel> _buildingUpgradeLevel;
    glm::vec3 _upgradeLevelsOffset{0.0f, 4.0f, 0.0f};
    bool _forSaleFromStart = false;
    scene::Ref<Buildings::Building> _building;
    BuildingSaveData _data = BuildingSaveData::Invalid();
};

}  // namespace lotmerge::Buildings
