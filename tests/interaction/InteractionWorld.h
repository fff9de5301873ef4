#pragma once
// A small world for the player's hands: the real bootstrap over input, dragging, merging,
// retirement and the building-spot systems, a scene with a generic pooler, a camera looking
// straight down on the ground, and a small content set published the way the game publishes
// its own. Tests drive it through the pointer, frame by frame, pressing and moving on the
// screen points where the camera shows things.
//
// Layers: 6 ground, 7 cars, 9 building spots, 10 buildings. The camera hangs 50 units above
// the origin looking down (screen up = world +z). Cars are 1 x 1 x 2 boxes, buildings 3 x 3 x 3,
// spots 4 x 0.5 x 4; building models have their entrance marker 2 units in front.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "common/PooledWorld.h"
#include "common/SettingsSource.h"
#include "content/ContentSet.h"
#include "content/loading/MemorySource.h"
#include "content/lookup/RecordLookupExt.h"
#include "content/lookup/SceneRecordLookup.h"
#include "content/records/BuildingData.h"
#include "content/records/CarData.h"
#include "content/records/LevelData.h"
#include "content/settings/Settings.h"
#include "content/settings/SettingsManager.h"
#include "economy/Building.h"
#include "economy/BuildingSpot.h"
#include "economy/TryPurchaseBuildingSystem.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/Hub.h"
#include "interaction/ObjectDragSystem.h"
#include "platform/input/Pointer.h"
#include "platform/input/Screen.h"
#include "platform/render/Render.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/pooling/PoolingExt.h"
#include "traffic/Car.h"
#include "traffic/MovementTimingWorld.h"
#include "traffic/ParkingSpot.h"

namespace lotmerge::interactiontest {

inline std::vector<std::string> InteractionSystems() {
    return {"HybridTransformations.TransformContainer",
            "Input.InputSystem",
            "GM.CleanupSystem",
            "Merging.ObjectDragSystem",
            "Merging.MergeObjectsSystem",
            "Buildings.LoadBuildingsSystem",
            "GM.GameManagementSystem",
            "Spawning.DecommissionSystem",
            "BuildingSpots.UnlockBuildingSpotSystem",
            "BuildingSpots.UpdateBuildingSpotSystem",
            "BuildingSpots.TryPurchaseBuildingSystem"};
}

inline Content::MemorySource InteractionContent() {
    Content::MemorySource source = testing::SettingsSource(R"({
  "carTemplate": "car", "buildingTemplate": "building", "carTable": "car_table",
  "carMask": "mask_cars", "obstacleMask": "mask_cars", "roadBlockMask": "mask_none",
  "rewardDetectionMask": "mask_cars", "buildingMask": "mask_spots", "dragMask": "mask_drag",
  "groundDragMask": "mask_ground", "mergeMask": "mask_drag"
})");
    source.Set("records/masks.json", R"({"layerMasks": [
  {"id": "mask_ground", "mask": [6]}, {"id": "mask_cars", "mask": [7]},
  {"id": "mask_spots", "mask": [9]}, {"id": "mask_drag", "mask": [7, 10]},
  {"id": "mask_none", "mask": [30]}
]})");
    source.Set("records/cars.json", R"({"cars": [
  {"id": "car_a", "tier": 1, "modelTemplate": "car_model", "nextUpgradeData": "car_b"},
  {"id": "car_b", "tier": 2, "modelTemplate": "car_model_b", "mergeVFX": "fx", "nextUpgradeData": "car_top"},
  {"id": "car_top", "tier": 3, "modelTemplate": "car_model"},
  {"id": "car_c", "tier": 1, "modelTemplate": "car_model"}
]})");
    source.Set("records/buildings.json", R"({"buildings": [
  {"id": "kiosk", "maxUpgradeLevel": 3, "modelTemplate": "building_model", "mergeVFX": "fx"},
  {"id": "diner", "maxUpgradeLevel": 2, "modelTemplate": "building_model"},
  {"id": "cinema", "maxUpgradeLevel": 4, "modelTemplate": "building_model"}
]})");
    source.Set("records/tiers.json", R"({
  "tierTables": [{"id": "car_table", "tiers": ["tier_1", "tier_2", "tier_3"]}],
  "entityTiers": [
    {"id": "tier_1", "spawnTier": 1, "weightedObjects": [{"record": "car_a"}, {"record": "car_c"}]},
    {"id": "tier_2", "spawnTier": 2, "weightedObjects": [{"record": "car_b"}]},
    {"id": "tier_3", "spawnTier": 3, "weightedObjects": [{"record": "car_top"}]},
    {"id": "shops", "weightedObjects": [
      {"record": "kiosk", "weight": 3}, {"record": "diner", "weight": 1}, {"record": "cinema", "weight": 1}]}
  ]
})");
    source.Set("records/levels.json", R"({
  "levelList": ["level_a"],
  "levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops", "maxCarSpawnTier": 3}]
})");
    source.Set("records/maps.json", R"({"maps": [{"id": "map_a"}]})");
    source.Set("templates/fx.json",
               R"({"name": "fx", "components": [{"type": "ParticleObject"}]})");
    source.Set("templates/car_model.json", R"({"name": "car_model", "components": [
  {"type": "EntityModel"}]})");
    source.Set("templates/car_model_b.json", R"({"name": "car_model_b", "components": [
  {"type": "EntityModel"}]})");
    source.Set("templates/building_model.json", R"({"name": "building_model", "components": [
  {"type": "EntityModel"}],
  "children": [{"name": "Door", "position": [0, 0, 2], "active": false,
                "components": [{"type": "BuildingEntrance"}]}]})");
    source.Set("templates/car.json", R"({"name": "car", "layer": 7, "components": [
  {"type": "Car", "fields": {"modelRoot": "ModelRoot", "scaleTweener": "ModelRoot"}},
  {"type": "MergeTarget"},
  {"type": "BoxCollider", "fields": {"size": [1, 1, 2], "center": [0, 0.5, 0]}},
  {"type": "EntityBehaviour", "fields": {"components": [
     "HybridTransformations.Position", "HybridTransformations.Rotation",
     "Merging.DataId", "Merging.MergeData"]}}
], "children": [{"name": "ModelRoot", "components": [
  {"type": "ABScaler", "fields": {"objToScale": "ModelRoot", "scaleA": [1, 1, 1], "scaleB": [1.2, 1.2, 1.2],
                                  "tweenType": "Lerp", "durationToA": 0.1, "durationToB": 0.1}}]}]})");
    source.Set("templates/building.json", R"({"name": "building", "layer": 10, "components": [
  {"type": "Building", "fields": {"modelRoot": "ModelRoot"}},
  {"type": "MergeTarget"},
  {"type": "BoxCollider", "fields": {"size": [3, 3, 3], "center": [0, 1.5, 0]}},
  {"type": "EntityBehaviour", "fields": {"components": [
     "HybridTransformations.Position", "HybridTransformations.Rotation",
     "Merging.DataId", "Merging.MergeData"]}}
], "children": [{"name": "ModelRoot"}]})");
    return source;
}

inline constexpr const char* kGroundTemplate = R"({"name": "ground", "layer": 6, "components": [
  {"type": "BoxCollider", "fields": {"size": [100, 0.2, 100], "center": [0, -0.1, 0]}}]})";

inline constexpr const char* kCameraTemplate = R"({"name": "camera", "position": [0, 50, 0],
  "rotation": [90, 0, 0], "components": [
  {"type": "Camera", "fields": {"fieldOfView": 50}},
  {"type": "EntityBehaviour", "fields": {"components": [
     "HybridTransformations.Position", "HybridTransformations.Rotation"]}},
  {"type": "CameraAuthoring"}]})";

inline constexpr const char* kParkingSpotTemplate = R"({"name": "parking_spot", "components": [
  {"type": "ParkingSpot"},
  {"type": "EntityBehaviour", "fields": {"components": [
     "HybridTransformations.Position", "HybridTransformations.Rotation",
     "Levels.SceneObjectId"]}}]})";

inline constexpr const char* kBuildingSpotHead = R"({"name": "building_spot", "layer": 9,
 "components": [
  {"type": "BuildingSpot", "fields": {"targetTransform": "Target", "lockedState": "Locked",
     "nonPurchasableState": "Locked/Closed", "purchasableState": "Locked/ForSale")";
inline constexpr const char* kBuildingSpotTail = R"(}},
  {"type": "BoxCollider", "fields": {"size": [4, 0.5, 4], "center": [0, 0.25, 0]}},
  {"type": "EntityBehaviour", "fields": {"components": [
     "Buildings.PurchaseData", "Levels.SceneObjectId",
     "HybridTransformations.Position", "HybridTransformations.Rotation"]}}
], "children": [
  {"name": "Target"},
  {"name": "Locked", "children": [{"name": "Closed"}, {"name": "ForSale", "active": false}]}
]})";
// The building spot's template text; with forSaleFromStart a spot without a saved record
// starts for sale.
inline const char* BuildingSpotTemplate(bool forSaleFromStart = false) {
    static const std::string plain = std::string(kBuildingSpotHead) + kBuildingSpotTail;
    static const std::string forSale =
        std::string(kBuildingSpotHead) + R"(, "forSaleFromStart": true)" + kBuildingSpotTail;
    return forSaleFromStart ? forSale.c_str() : plain.c_str();
}

// Saved spot records: a spot for sale, and one with a building of `kind` at `level`.
// Every field of a record, level and spawn flag included, which the record's own equality
// leaves out.
inline auto AllFields(const Buildings::BuildingSaveData& r) {
    return std::make_tuple(r.SpotId, r.BuildingDataId.ToString(), r.IsPurchased, r.CanBePurchased,
                           r.UpgradeLevel, r.PlaySpawnAnim);
}

inline Buildings::BuildingSaveData ForSale(std::int32_t id) {
    Buildings::BuildingSaveData record;
    record.SpotId = id;
    record.CanBePurchased = true;
    return record;
}
inline Buildings::BuildingSaveData Built(std::int32_t id, const char* kind, std::int32_t level) {
    Buildings::BuildingSaveData record;
    record.SpotId = id;
    record.BuildingDataId = kind;
    record.IsPurchased = true;
    record.UpgradeLevel = level;
    return record;
}

// The world is the first base, so it is built before the content and scene and goes last.
class InteractionWorld : public traffictest::MovementTimingWorld, public testing::PooledWorld {
public:
    explicit InteractionWorld(std::vector<std::string> systems = InteractionSystems(),
                              Content::MemorySource source = InteractionContent())
        : MovementTimingWorld(systems), PooledWorld(source) {
        input::Pointer::Reset();
        input::Screen::Reset();
        // What a fresh profile starts with, for the parts these systems use.
        Profile::PlayerProfile::SetSoftCurrency(0);
        Profile::PlayerProfile::SetTotalBuildingsPurchased(0);
        Scene().Instantiate(*Template(kGroundTemplate));
        _camera = Scene().Instantiate(*Template(kCameraTemplate)).GetComponent<render::Camera>();
        if (auto* purchase = World().GetExistingSystem<BuildingSpots::TryPurchaseBuildingSystem>())
            purchase->SetSpawnTable(Records().Find<Tiering::EntityTier>("shops"));
        Frame({});  // the clock and the camera entity start here
    }
    ~InteractionWorld() { input::Pointer::Reset(); }

    static constexpr float kDt = 0.125f;  // exact in binary

    // One engine frame with this pointer state.
    void Frame(input::PointerFrame pointer) {
        input::Pointer::BeginFrame(pointer);
        Tick(kDt);
    }
    void Idle(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Frame({_pointerAt, false, false, false});
    }
    // Where the camera shows a world point, in screen pixels.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        const glm::vec3 p = _camera->WorldToScreenPoint(world, input::Screen::Size());
        return {p.x, p.y};
    }
    // The finger goes down over a world point; Hold moves it there while down; Release lifts it.
    void Press(glm::vec3 world) {
        _pointerAt = ScreenOf(world);
        Frame({_pointerAt, true, true, false});
    }
    void Hold(glm::vec3 world) {
        _pointerAt = ScreenOf(world);
        Frame({_pointerAt, false, true, false});
    }
    void Release() { Frame({_pointerAt, false, false, true}); }
    // Press and release inside one frame.
    void Tap(glm::vec3 world) {
        _pointerAt = ScreenOf(world);
        Frame({_pointerAt, true, false, true});
    }

    // A car of `kind` parked on a fresh parking spot at `position`, as a level's parked cars
    // are placed; its values land at the next frame.
    Cars::Car& ParkedCar(const char* kind, glm::vec3 position) {
        auto& spot =
            MapElementAt<Parking::ParkingSpot>(kParkingSpotTemplate, position, ++_nextParkingId);
        const auto& data = Record<Cars::CarData>(kind);
        Cars::Car* car = Pooling::PoolingExt::Pool<Cars::Car>(
            RuntimeSettings::Settings::GameSettings()->CarTemplate().Asset);
        EXPECT_NE(car, nullptr);
        car->SetupMergeData(data);
        car->SetPositionRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        car->SetupModel(data, false);
        auto& buffer = car->Bridge()->Buffer();
        buffer.AddComponent(spot.Entity(), Parking::Occupied{car->Entity()});
        buffer.AddComponent(car->Entity(), Parking::Occupies{spot.Entity()});
        return *car;
    }
    // A car that is still in its line: no spot, so it cannot be picked.
    Cars::Car& CarInLine(const char* kind, glm::vec3 position) {
        const auto& data = Record<Cars::CarData>(kind);
        Cars::Car* car = Pooling::PoolingExt::Pool<Cars::Car>(
            RuntimeSettings::Settings::GameSettings()->CarTemplate().Asset);
        car->SetupMergeData(data);
        car->SetPositionRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        car->SetupModel(data, false);
        return *car;
    }
    // A building spot placed by the map at `position` with custom id `id`.
    Buildings::BuildingSpot& SpotAt(glm::vec3 position, std::int32_t id,
                                    const char* spotTemplate = BuildingSpotTemplate()) {
        return MapElementAt<Buildings::BuildingSpot>(spotTemplate, position, id);
    }

    // What the level spawner does once a level is built: the level-changed entity through the
    // begin-frame buffer and LevelGenerationCompleted. The spots are loaded in the next frame.
    void LoadLevel() {
        auto* ecbSystem =
            World().GetExistingSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>();
        auto& ecb = ecbSystem->ECB();
        const ecs::Entity e = ecb.CreateEntity(Em().CreateArchetype<GM::LevelChangedData>());
        ecb.SetComponent(e, GM::LevelChangedData{});
        SignalsFramework::Hub::LevelGenerationCompleted.OnNext(
            {0, &Record<Levels::LevelData>("level_a")});
    }
    void StartGame() { SignalsFramework::Hub::GameStarted.OnNext(rx::Unit{}); }
    void StopGame() { SignalsFramework::Hub::DayComplete.OnNext(rx::Unit{}); }

    glm::vec3 PositionOf(ecs::Entity e) {
        return Em().GetComponent<HybridTransformations::Position>(e).Value;
    }
    bool IsSelected(ecs::Entity e) { return Em().HasComponent<Merging::Selected>(e); }

private:
    render::Camera* _camera = nullptr;
    glm::vec2 _pointerAt{0.0f};
    std::int32_t _nextParkingId = 100;
};

}  // namespace lotmerge::interactiontest
