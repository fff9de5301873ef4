/*
 * Builds a playable traffic world out of JSON held in memory and lets a test drive it in fixed
 * steps. The constructor starts the chosen systems, then the content and the pool, resets the
 * profile and runs one tick. A test then sets the spawn pool, places map elements or standing
 * cars, announces a level and starts play through hub signals, and ticks. Results are read back
 * from the entities' components. Records and templates refer to each other by id, child name and
 * layer number, so a change to one usually needs a matching change elsewhere.
 */
#pragma once
// A small traffic world for system tests: the real bootstrap over the traffic systems (see
// MovementTimingWorld) and a small content set published the way the game publishes its own,
// with a scene and its generic pooler (see PooledWorld). Scene objects come from the test
// templates below through the pool, as the game takes them.
//
// Layers: 7 cars, 8 road blocks. Cars are 1 x 1 x 2 boxes whose obstacle cast starts 1 unit
// ahead of their centre, half a unit up.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/PooledWorld.h"
#include "common/SettingsSource.h"
#include "content/ContentSet.h"
#include "content/loading/MemorySource.h"
#include "content/lookup/RecordLookupExt.h"
#include "content/lookup/SceneRecordLookup.h"
#include "content/settings/Settings.h"
#include "content/settings/SettingsManager.h"
#include "content/tiering/ProbabilityTable.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/Hub.h"
#include "support/pooling/PoolingExt.h"
#include "traffic/Car.h"
#include "traffic/CarLine.h"
#include "traffic/CarSpawner.h"
#include "traffic/CarSpawnerSystem.h"
#include "traffic/MovementTimingWorld.h"
#include "traffic/ParkingSpot.h"
#include "traffic/RoadBlock.h"
#include "traffic/TrafficSystems.h"

namespace lotmerge::traffictest {

// Returns a new source on each call, so a test can replace single records in its copy and pass
// that to the TrafficWorld constructor.
inline Content::MemorySource TrafficContent() {
    Content::MemorySource source = testing::SettingsSource(R"({
  "carTemplate": "car", "carTable": "car_table",
  "carMask": "mask_cars", "obstacleMask": "mask_cars", "roadBlockMask": "mask_road_blocks",
  "rewardDetectionMask": "mask_cars", "buildingMask": "mask_none", "dragMask": "mask_cars",
  "groundDragMask": "mask_none", "mergeMask": "mask_cars"
})");
    // Masks list layer numbers, not bits: [7] becomes 1 << 7, the value SpawningTest expects in a
    // car's detection settings. No template here uses layer 30, so mask_none matches none of their
    // objects.
    source.Set("records/masks.json", R"({"layerMasks": [
  {"id": "mask_cars", "mask": [7]}, {"id": "mask_road_blocks", "mask": [8]},
  {"id": "mask_none", "mask": [30]}
]})");
    // Only car_a spells out its speeds and its upgrade, and SpawningTest checks those numbers on a
    // spawned car. The other two kinds leave fields out and rely on the defaults.
    source.Set("records/cars.json", R"({"cars": [
  {"id": "car_a", "tier": 1, "reward": 5, "lineMoveSpeed": 4, "parkingMoveSpeed": 2,
   "modelTemplate": "model", "nextUpgradeData": "car_b"},
  {"id": "car_b", "tier": 2, "reward": 12, "modelTemplate": "model"},
  {"id": "car_c", "tier": 1, "modelTemplate": "model"}
]})");
    source.Set("records/buildings.json", R"({"buildings": [{"id": "building_a"}]})");
    // Tier 1 can give car_a or car_c, while tier 2 holds car_b alone, so a roll there has one
    // possible result. Excluding car_c, as level_no_c does, leaves car_a alone in tier 1 as well.
    source.Set("records/tiers.json", R"({
  "tierTables": [{"id": "car_table", "tiers": ["tier_1", "tier_2"]}],
  "entityTiers": [
    {"id": "tier_1", "spawnTier": 1, "weightedObjects": [{"record": "car_a"}, {"record": "car_c"}]},
    {"id": "tier_2", "spawnTier": 2, "weightedObjects": [{"record": "car_b"}]},
    {"id": "shops", "weightedObjects": [{"record": "building_a"}]}
  ]
})");
    // Each generation delay that is given has equal ends, which leaves no randomness in the
    // timing: 0.25 s is 2 ticks of 0.125 s. In level_queue the wait of 100 s is 800 ticks, so cars
    // stay in line through a short test; in level_leave the single car's wait ends after 1 s, or 8
    // ticks.
    source.Set("records/levels.json", R"({
  "levelList": ["level_a", "level_tutorial", "level_busy", "level_queue", "level_leave", "level_no_c"],
  "levels": [
    {"id": "level_a", "map": "map_a", "buildingTable": "shops", "carGenerationDelay": [0.25, 0.25], "carWaitDelay": 2,
     "maxCarsPerLine": 2, "maxCarsToSpawnPerDay": 3, "carsToParkPerDayToWin": 3,
     "initialSpawnTier": 1,
     "initialCarsOnParking": 2, "minCarSpawnTier": 1, "maxCarSpawnTier": 2},
    {"id": "level_tutorial", "map": "map_a", "buildingTable": "shops", "hasTutorial": true, "initialSpawnTier": 2,
     "initialCarsOnParking": 1, "minCarSpawnTier": 1, "maxCarSpawnTier": 2},
    {"id": "level_busy", "map": "map_a", "buildingTable": "shops", "carGenerationDelay": [0.25, 0.25], "carWaitDelay": 2,
     "maxCarsPerLine": 3, "maxCarsToSpawnPerDay": 10, "carsToParkPerDayToWin": 10,
     "minCarSpawnTier": 1, "maxCarSpawnTier": 2},
    {"id": "level_queue", "map": "map_a", "buildingTable": "shops", "carGenerationDelay": [1, 1],
     "carWaitDelay": 100, "maxCarsPerLine": 3, "maxCarsToSpawnPerDay": 10,
     "carsToParkPerDayToWin": 10, "minCarSpawnTier": 1, "maxCarSpawnTier": 2},
    {"id": "level_leave", "map": "map_a", "buildingTable": "shops", "carGenerationDelay": [9, 9],
     "carWaitDelay": 1, "maxCarsPerLine": 1, "maxCarsToSpawnPerDay": 1,
     "carsToParkPerDayToWin": 1, "minCarSpawnTier": 1, "maxCarSpawnTier": 2},
    {"id": "level_no_c", "map": "map_a", "buildingTable": "shops", "initialSpawnTier": 1, "initialCarsOnParking": 9,
     "minCarSpawnTier": 1, "maxCarSpawnTier": 2, "excludeCarsFromSpawning": ["car_c"]}
  ]
})");
    // All the levels share this one map, which has nothing but an id; the tests place the map
    // elements themselves.
    source.Set("records/maps.json", R"({"maps": [{"id": "map_a"}]})");
    // The cast starts at this offset plus the local position of the car's ModelRoot: 0.75 + 0.25 =
    // 1 along z, which is the front face of a box 2 long.
    source.Set("templates/model.json", R"({"name": "model", "components": [
  {"type": "EntityModel", "fields": {"raycastOffset": [0, 0.5, 0.75]}}
]})");
    // Layer 7 has to agree with mask_cars, or casts using that mask would miss the cars. The
    // collider's centre is half its height up, so the box stands on the ground at the car's
    // origin.
    source.Set("templates/car.json", R"({"name": "car", "layer": 7, "components": [
  {"type": "Car", "fields": {"modelRoot": "ModelRoot"}},
  {"type": "MergeTarget"},
  {"type": "BoxCollider", "fields": {"size": [1, 1, 2], "center": [0, 0.5, 0]}},
  {"type": "EntityBehaviour", "fields": {"components": [
     "HybridTransformations.Position", "HybridTransformations.Rotation",
     "HybridTransformations.SyncPositionToTransform",
     "HybridTransformations.SyncRotationToTransform",
     "HybridTransformations.DontSyncOneFrame", "Merging.DataId", "Merging.MergeData"]}}
], "children": [{"name": "ModelRoot", "position": [0, 0, 0.25]}]})");
    return source;
}

// Map elements built by the tests, taken from the pool like the level spawner takes them.
inline constexpr const char* kSpawnerTemplate = R"({"name": "spawner", "components": [
  {"type": "CarSpawner", "fields": {"carLine": "Line", "spawnPoint": "SpawnPoint"}},
  {"type": "EntityBehaviour", "fields": {"components": ["Timing.CarWaitDelay",
                                                        "Spawning.SpawnerSettings"]}}
], "children": [
  {"name": "SpawnPoint"},
  {"name": "Line", "components": [
     {"type": "CarLine", "fields": {"returnPoint": "Line/Return",
                                    "gameOverReturnPoint": "Line/GameOver"}},
     {"type": "EntityBehaviour", "fields": {"components": ["Spawning.QuantityPerLine",
        "Movement.MoveToOnDelayComplete", "Cars.GameOverReturnPoint"]}}],
   "children": [{"name": "Return", "position": [-20, 0, 0]},
                {"name": "GameOver", "position": [20, 0, 0]}]}
]})";

// The collider sits on the Barrier child, and it is that child's layer 8 that mask_road_blocks
// picks out. It spans x from -2 to 2 and z from -0.1 to 0.1 around the block. OpenZone lies one
// unit towards -z.
inline constexpr const char* kRoadBlockTemplate = R"({"name": "road_block", "components": [
  {"type": "RoadBlock", "fields": {"carOpenPoint": "OpenZone"}},
  {"type": "EntityBehaviour", "fields": {"components": [
     "HybridTransformations.Position", "HybridTransformations.Rotation",
     "Movement.DetectionSettings", "Rewards.DetectRewards",
     "HybridTransformations.SyncPositionToEntity", "HybridTransformations.SyncRotationToEntity"]}}
], "children": [
  {"name": "Barrier", "layer": 8, "components": [
     {"type": "BoxCollider", "fields": {"size": [4, 1, 0.2], "center": [0, 0.5, 0]}}]},
  {"name": "OpenZone", "position": [0, 0, -1], "scale": [2, 1, 1]}
]})";

// The parking point is half a unit ahead of the spot's origin: an unturned spot at z = 10 has it
// at z = 10.5.
inline constexpr const char* kParkingSpotTemplate = R"({"name": "parking_spot", "components": [
  {"type": "ParkingSpot", "fields": {"parkAtPoint": "ParkAt"}},
  {"type": "EntityBehaviour", "fields": {"components": [
     "HybridTransformations.Position", "HybridTransformations.Rotation",
     "Levels.SceneObjectId"]}}
], "children": [{"name": "ParkAt", "position": [0, 0, 0.5]}]})";

// The world is the first base, so it is built before the content and scene and goes last.
class TrafficWorld : public MovementTimingWorld, public testing::PooledWorld {
public:
    // A test can pass a shorter system list to leave out behaviour it does not want, as
    // SpawningTest does to keep cars still.
    explicit TrafficWorld(std::vector<std::string> systems = TrafficSystems(),
                          std::vector<ecs::SystemTypeInfo> extra = {},
                          Content::MemorySource source = TrafficContent())
        : MovementTimingWorld(systems, std::move(extra)), PooledWorld(source) {
        // The profile is reached through static calls and is not part of this object, so day and
        // tutorial data from an earlier test could otherwise carry over.
        Profile::PlayerProfile::ClearDayData();
        Profile::PlayerProfile::SetTutorialData({});
        Tick();  // the clock runs from here on
    }

    static constexpr float kDt = 0.125f;  // exact in binary
    // Hides the base method to give it a default step. The qualified name is needed, since a plain
    // Tick(dt) would call itself.
    void Tick(float dt = kDt) { MovementTimingWorld::Tick(dt); }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            Tick();
    }

    // Spawners placed without a position share the origin, so give a second one its own.
    Spawning::CarSpawner& Spawner(glm::vec3 position = glm::vec3(0.0f)) {
        return Take<Spawning::CarSpawner>(kSpawnerTemplate, position);
    }
    Movement::RoadBlock& RoadBlockAt(glm::vec3 position) {
        return Take<Movement::RoadBlock>(kRoadBlockTemplate, position);
    }
    // Unlike the other elements, a spot also takes an id, so it goes through MapElementAt instead
    // of Take.
    Parking::ParkingSpot& SpotAt(glm::vec3 position, std::int32_t id) {
        return MapElementAt<Parking::ParkingSpot>(kParkingSpotTemplate, position, id);
    }

    // A car of the kind standing at a pose with its model and nothing else: not in a line,
    // not on a spot (tests add what they need).
    Cars::Car& StandingCar(const char* kind, glm::vec3 position,
                           glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        auto* car =
            Pooling::PoolingExt::Pool<Cars::Car>(Records().GameSettings().CarTemplate().Asset);
        // gtest's ASSERT macros work only in functions returning void, so a helper that returns a
        // reference has to use EXPECT.
        EXPECT_NE(car, nullptr);
        // The merge data and the model come from the same record, so the car's kind and its looks
        // agree.
        car->SetupMergeData(Record<Cars::CarData>(kind));
        car->SetPositionRotation(position, rotation);
        car->SetupModel(Record<Cars::CarData>(kind), false);
        return *car;
    }
    // The cars that carry a line mark, front of the line (largest z) first.
    std::vector<ecs::Entity> CarsInLine() {
        // A car that parks drops out of this list once its line mark has been removed, which
        // happens at a later playback and not at once.
        std::vector<ecs::Entity> cars =
            Em().CreateEntityQuery(
                    ecs::QueryDesc()
                        .All<Spawning::CarLineReference, HybridTransformations::Position>())
                .ToEntityArray();
        // Largest z is the front only for a line driving towards +z: cars at z 1, 5 and 3 come
        // back as 5, 3, 1. Cars with equal z come in no fixed order.
        std::sort(cars.begin(), cars.end(),
                  [&](ecs::Entity a, ecs::Entity b) { return PositionOf(a).z > PositionOf(b).z; });
        return cars;
    }
    // Reads the pose from the entity, not from the scene object. The entity must have a Position.
    glm::vec3 PositionOf(ecs::Entity e) {
        return Em().GetComponent<HybridTransformations::Position>(e).Value;
    }

    // What the level spawner announces once a level is built, and the lobby's play button.
    void GenerateLevel(const char* levelId) {
        // The first value is 0 whichever level is named; the record pointer is what tells the
        // levels apart.
        SignalsFramework::Hub::LevelGenerationCompleted.OnNext(
            {0, &Record<Levels::LevelData>(levelId)});
    }
    void StartGame() { SignalsFramework::Hub::GameStarted.OnNext(rx::Unit{}); }
    // Ends the day only. To play another, a test raises LoadNextDay and then calls StartGame
    // again.
    void StopGame() { SignalsFramework::Hub::DayComplete.OnNext(rx::Unit{}); }
    // The kinds the spawners roll from, equally weighted.
    void UseSpawnPool(std::vector<const char*> kinds) {
        // Clearing first makes a second call replace the kinds instead of adding to them. With two
        // kinds at weight 1 each comes up half the time; with one, the spawned kind is certain.
        _spawnPool.Clear();
        for (const char* id : kinds)
            _spawnPool.Add(1.0f, &Record<Cars::CarData>(id));
        // Needs Spawning.CarSpawnerSystem among the systems given to the constructor.
        System<Spawning::CarSpawnerSystem>().SetSpawnPool(&_spawnPool);
    }

private:
    // Kept as a member because the system is handed a pointer to it; a local pool would be gone
    // when UseSpawnPool returned.
    Spawning::CarSpawnerSystem::SpawnPool _spawnPool;
};

}  // namespace lotmerge::traffictest
