// Ticks of the traffic systems on a stress map: 50 car lines side by side, each with its road
// block, and 2,000 parking spots (all taken, so the cars stay in their queues), with N cars
// spread over the lines. Cars are placed the way the spawner places them, then left to drive
// up to the road blocks and queue; the timed ticks run on the settled queues, whose casts
// and hold-backs go on every tick. Reported: microseconds a tick and ticks a second.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/SettingsSource.h"
#include "content/ContentSet.h"
#include "content/PublishedContent.h"
#include "content/loading/ContentLoader.h"
#include "content/loading/MemorySource.h"
#include "frame/Components.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/pooling/GenericPooler.h"
#include "support/pooling/PoolingExt.h"
#include "traffic/Car.h"
#include "traffic/CarLine.h"
#include "traffic/CarSpawner.h"
#include "traffic/MovementTimingWorld.h"
#include "traffic/ParkingSpot.h"
#include "traffic/RoadBlock.h"
#include "traffic/TrafficSystems.h"

namespace lotmerge {
namespace {

constexpr int kLines = 50;
constexpr int kSpots = 2000;
// Game time passed by one tick. The 240 settling ticks of StressMap therefore cover four seconds.
constexpr float kDt = 1.0f / 60.0f;

// Every mask but the road blocks' is mask_cars, since car models and road blocks are the only
// things on this map with colliders. The ids used here must match those in the records below.
Content::MemorySource StressContent() {
    Content::MemorySource source = testing::SettingsSource(R"({
  "carTemplate": "car", "carTable": "car_table",
  "carMask": "mask_cars", "obstacleMask": "mask_cars", "roadBlockMask": "mask_road_blocks",
  "rewardDetectionMask": "mask_cars", "buildingMask": "mask_cars", "dragMask": "mask_cars",
  "groundDragMask": "mask_cars", "mergeMask": "mask_cars"
})",
                                                           "bench");
    // The smallest set that links up: car_table leads to tier_1, then car_a, then the model
    // template, and level_a leads to map_a and shops. With one car and one level, taking the front
    // record in StressMap is unambiguous.
    source.Set("records/all.json", R"({
  "layerMasks": [{"id": "mask_cars", "mask": [7]}, {"id": "mask_road_blocks", "mask": [8]}],
  "cars": [{"id": "car_a", "tier": 1, "lineMoveSpeed": 8, "modelTemplate": "model"}],
  "buildings": [{"id": "building_a"}],
  "tierTables": [{"id": "car_table", "tiers": ["tier_1"]}],
  "entityTiers": [{"id": "tier_1", "spawnTier": 1, "weightedObjects": [{"record": "car_a"}]},
                  {"id": "shops", "weightedObjects": [{"record": "building_a"}]}],
  "levelList": ["level_a"],
  "levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops", "carWaitDelay": 100000,
              "minCarSpawnTier": 1, "maxCarSpawnTier": 1}],
  "maps": [{"id": "map_a"}]
})");
    // Layer 7 is the one in mask_cars, so changing either alone would hide the cars from each
    // other's casts. The box reaches 1.6 forward, half of 3.2, and the raycast offset is 1.7, just
    // beyond the car's own front.
    source.Set("templates/model.json", R"({"name": "model", "layer": 7, "components": [
  {"type": "EntityModel", "fields": {"raycastOffset": [0, 0.6, 1.7]}},
  {"type": "BoxCollider", "fields": {"size": [1.6, 1.4, 3.2], "center": [0, 0.7, 0]}}]})");
    // The car has no collider of its own; the box belongs to the model template. The modelRoot
    // field refers to the child by name, so the two must be renamed together.
    source.Set("templates/car.json", R"({"name": "car", "components": [
  {"type": "Car", "fields": {"modelRoot": "ModelRoot"}},
  {"type": "MergeTarget"},
  {"type": "EntityBehaviour", "fields": {"components": [
     "HybridTransformations.Position", "HybridTransformations.Rotation",
     "HybridTransformations.SyncPositionToTransform",
     "HybridTransformations.SyncRotationToTransform",
     "HybridTransformations.DontSyncOneFrame", "Merging.DataId", "Merging.MergeData"]}}
], "children": [{"name": "ModelRoot"}]})");
    return source;
}

// The Line child has no offset, so both return points lie at the spawner itself, z = 0 on the
// stress map, behind every queued car.
constexpr const char* kSpawner = R"({"name": "spawner", "components": [
  {"type": "CarSpawner", "fields": {"carLine": "Line"}},
  {"type": "EntityBehaviour", "fields": {"components": ["Timing.CarWaitDelay",
                                                        "Spawning.SpawnerSettings"]}}
], "children": [{"name": "Line", "components": [
     {"type": "CarLine", "fields": {"returnPoint": "Line", "gameOverReturnPoint": "Line"}},
     {"type": "EntityBehaviour", "fields": {"components": ["Spawning.QuantityPerLine",
        "Movement.MoveToOnDelayComplete", "Cars.GameOverReturnPoint"]}}]}]})";
// Layer 8 matches mask_road_blocks. The Zone child lies 2.5 before the block, on the side the cars
// come from. The box is 3 wide and the lines are 5 apart, so neighbouring blocks leave a gap of 2.
constexpr const char* kRoadBlock = R"({"name": "road_block", "layer": 8, "components": [
  {"type": "RoadBlock", "fields": {"carOpenPoint": "Zone"}},
  {"type": "EntityBehaviour", "fields": {"components": ["HybridTransformations.Position",
     "HybridTransformations.Rotation", "Movement.DetectionSettings",
     "HybridTransformations.SyncPositionToEntity"]}},
  {"type": "BoxCollider", "fields": {"size": [3, 1.6, 0.4], "center": [0, 0.8, 0]}}
], "children": [{"name": "Zone", "position": [0, 0, -2.5], "scale": [3, 1, 1]}]})";
// No collider here, so the 2,000 spots add nothing for the casts to hit.
constexpr const char* kSpot = R"({"name": "spot", "components": [
  {"type": "ParkingSpot"},
  {"type": "EntityBehaviour", "fields": {"components": ["HybridTransformations.Position",
     "HybridTransformations.Rotation", "Levels.SceneObjectId"]}}]})";

// The traffic tick of the system tests, with cars turning to their heading and the road
// blocks' poses copied onto their entities.
std::vector<std::string> StressSystems() {
    // The two systems added below go with components in the templates: the road block has
    // SyncPositionToEntity, while cars go the other way, from entity to transform.
    std::vector<std::string> systems = traffictest::TrafficSystems();
    systems.push_back("Movement.RotateTowardsDirectionSystem");
    systems.push_back("HybridTransformations.SyncPositionToEntitySystem");
    return systems;
}

// The stress map with `cars` cars spread over its lines, queued up behind the road blocks.
class StressMap {
public:
    // The world is built before the body runs; the content and the scene stay null until the body
    // fills them, in that order.
    explicit StressMap(int cars) : _world(StressSystems()) {
        _published = std::make_unique<Content::PublishedContent>(
            Content::ContentLoader::Load(StressContent()).Records);
        const Content::ContentSet& content = _published->Set();
        _scene = std::make_unique<scene::Scene>();
        // The pooler has to be in the scene before the first Pool call below.
        _scene->CreateObject("Poolers").AddComponent<Pooling::GenericPooler>();
        Tick();

        const auto spawnerTemplate = scene::Template::FromText(kSpawner, "spawner");
        const auto roadBlockTemplate = scene::Template::FromText(kRoadBlock, "road_block");
        const auto spotTemplate = scene::Template::FromText(kSpot, "spot");
        // Rounded up, so a remainder still gets room: 1000 cars give 20 a line, 1001 give 21. The
        // length follows from it, 20 * 4 + 10 = 90.
        const int perLine = (cars + kLines - 1) / kLines;
        const float lineLength = static_cast<float>(perLine) * 4.0f + 10.0f;
        std::vector<Spawning::CarSpawner*> spawners;
        for (int i = 0; i < kLines; ++i) {
            const float x = static_cast<float>(i) * 5.0f;
            auto* spawner = Pooling::PoolingExt::Pool<Spawning::CarSpawner>(spawnerTemplate);
            // glm::quat takes w first, so this is no rotation: everything faces +z, from the
            // spawner towards the road block at the far end.
            spawner->SetTRS({x, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1));
            spawners.push_back(spawner);
            Pooling::PoolingExt::Pool<Movement::RoadBlock>(roadBlockTemplate)
                ->SetTRS({x, 0, lineLength}, glm::quat(1, 0, 0, 0), glm::vec3(1));
        }
        // Spots fill 40 rows of 50, with x from -200 to -53 and z from 0 to 234. The car lines
        // start at x = 0, so the two areas do not overlap.
        std::vector<ecs::Entity> spots;
        for (int i = 0; i < kSpots; ++i) {
            auto* spot = Pooling::PoolingExt::Pool<Parking::ParkingSpot>(spotTemplate);
            spot->SetTRS(
                {static_cast<float>(i % 50) * 3.0f - 200.0f, 0, static_cast<float>(i / 50) * 6.0f},
                glm::quat(1, 0, 0, 0), glm::vec3(1));
            // Ids run from 1 to 2000, one for each spot.
            spot->SetCustomId(i + 1);
            spots.push_back(spot->Entity());
        }
        const Levels::LevelData& level = *content.LevelList().AllLevels().front();
        for (Spawning::CarSpawner* spawner : spawners) {
            spawner->SetupSettings({0, &level});
            spawner->Line()->SetupValues({0, &level});
        }
        Tick();
        auto& em = _world.Em();
        // One bare entity stands in as the occupant of all spots. They are marked before any car
        // exists, so no tick ever runs with both a car and a free spot.
        const ecs::Entity placeholder = em.CreateEntity();
        for (ecs::Entity spot : spots)
            em.AddComponent(spot, Parking::Occupied{placeholder});

        // Cars as the spawner makes them, a car length and a half apart.
        const Cars::CarData& kind = *content.CarRecords().front();
        auto& buffer = _world.System<EntitiesExt::BeginFrameEntityCommandBufferSystem>().ECB();
        for (int i = 0; i < cars; ++i) {
            Spawning::CarSpawner& spawner = *spawners[static_cast<std::size_t>(i % kLines)];
            // The front car starts 4 before the road block and each next one 4 further back. With
            // 1000 cars the places run from z = 86 down to 10, which keeps the last car ahead of
            // the spawner.
            const float z = lineLength - 4.0f - static_cast<float>(i / kLines) * 4.0f;
            auto* car =
                Pooling::PoolingExt::Pool<Cars::Car>(content.GameSettings().CarTemplate().Asset);
            car->InitAsInLine(kind);
            car->SetupMergeData(kind);
            car->SetPositionRotation({spawner.Position().x, 0, z}, glm::quat(1, 0, 0, 0));
            car->SetupModel(kind, true);
            buffer.AddComponent(car->Entity(), Spawning::CarLineReference{spawner.CarLine()});
            buffer.AddComponent(car->Entity(), Timing::CarWaitDelay{level.CarWaitDelay()});
        }
        // Let the queues settle: the front cars stop at their road blocks, the others close up.
        for (int i = 0; i < 240; ++i)
            Tick();
    }
    // The destructor body runs before the members are destroyed, so pooled objects are given up
    // while the scene, world and content still exist.
    ~StressMap() { Pooling::PoolingExt::ForceDecommissionAll(); }

    void Tick() { _world.Tick(kDt); }

private:
    // Destroyed from the last: the scene, the world, then the content.
    std::unique_ptr<Content::PublishedContent> _published;
    traffictest::MovementTimingWorld _world;
    std::unique_ptr<scene::Scene> _scene;
};

// Building and settling the map happens before the timed loop, and so outside the measurement.
// Iterations are not independent: each tick continues from the state the last one left.
void BM_TrafficTick(benchmark::State& state) {
    StressMap map(static_cast<int>(state.range(0)));
    for (auto _ : state)
        map.Tick();
    state.counters["cars"] = static_cast<double>(state.range(0));
    // kIsRate divides the count by the measured seconds, so 1000 ticks in 2 seconds show as 500.
    state.counters["ticks_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrafficTick)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lotmerge
