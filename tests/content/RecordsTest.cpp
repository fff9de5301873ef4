// Records as loaded: defaults for left-out fields, the record lookup and resource ids, next
// tiers, the exclusion set and what records write into entities.

#include <gtest/gtest.h>

#include <set>

#include "content/ContentFixture.h"
#include "content/lookup/RecordLookupExt.h"
#include "content/lookup/SceneRecordLookup.h"
#include "frame/components/Identity.h"
#include "frame/components/Movement.h"
#include "frame/components/Rewards.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"
#include "platform/random/Random.h"
#include "platform/scene/Template.h"

namespace lotmerge::Content {
namespace {

using Persistence::RecordLookupExt;

// Gives one file of the small fixture content the text under test and loads the whole set. The
// result owns the records, so a caller must keep it for as long as it uses pointers obtained from
// Find.
LoadResult LoadWith(const std::string& file, const std::string& text) {
    MemorySource source = Testing::SmallContent();
    source.Set(file, text);
    return ContentLoader::Load(source);
}

// Each record gives little more than its id, so the values below can only come from the record
// types. One file holds four kinds of record, since the kind follows from the key and not from the
// file name.
TEST(RecordDefaults, LeftOutFieldsKeepTheRecordDefaults) {
    MemorySource source = Testing::SmallContent();
    source.Set("records/extra.json", R"({
  "cars": [{"id": "car_plain"}],
  "buildings": [{"id": "building_plain"}],
  "visitors": [{"id": "visitor_plain"}],
  "maps": [{"id": "map_plain", "editorOnlyElements": [{"template": "marker"}]}]
})");
    // The map names this template, so the content needs a file for that path.
    source.Set("templates/marker.json", R"({"name": "marker"})");
    const LoadResult result = ContentLoader::Load(source);
    ASSERT_TRUE(result.Ok()) << result.Report.Lines().front();
    const ContentSet& c = *result.Records;

    const auto* car = c.Find<Cars::CarData>("car_plain");
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->LineMoveSpeed(), 8.0f);
    EXPECT_FLOAT_EQ(car->ParkingMoveSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(car->RotationSpeed(), 1.0f);
    EXPECT_EQ(car->Reward(), 5);
    EXPECT_EQ(car->Tier(), 0);
    EXPECT_FLOAT_EQ(car->SpawnWeight(), 0.7f);
    EXPECT_TRUE(car->ModelTemplate().IsNone());
    EXPECT_TRUE(car->MergeVFX().IsNone());
    EXPECT_EQ(car->NextUpgradeData(), nullptr);
    EXPECT_EQ(car->ResourceId(), -1);  // until the lookup is set up

    const auto* building = c.Find<Buildings::BuildingData>("building_plain");
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->MaxUpgradeLevel(), 3);
    EXPECT_TRUE(building->ModelTemplate().IsNone());

    const auto* visitor = c.Find<Visitors::VisitorData>("visitor_plain");
    ASSERT_NE(visitor, nullptr);
    EXPECT_FLOAT_EQ(visitor->MoveSpeedMin(), 1.5f);
    EXPECT_FLOAT_EQ(visitor->MoveSpeedMax(), 2.2f);
    EXPECT_FLOAT_EQ(visitor->RotationSpeed(), 2.0f);
    // The tolerance is kept squared, 0.1 * 0.1 = 0.01, to be compared with squared distances
    // without a square root.
    EXPECT_FLOAT_EQ(visitor->EndPointToleranceSqr(), 0.1f * 0.1f);

    const auto* map = c.Find<Levels::MapData>("map_plain");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->Elements().empty());
    EXPECT_TRUE(map->Graph().empty());
    ASSERT_EQ(map->EditorOnlyElements().size(), 1u);
    const Levels::MapElementData& e = map->EditorOnlyElements()[0];
    EXPECT_EQ(e.Position, glm::vec3(0.0f));
    // The glm constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(e.Rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(e.Scale, glm::vec3(1.0f));
    EXPECT_EQ(e.CustomId, Levels::MapElementData::NoId);
    EXPECT_EQ(e.Template.Path, "marker");
}

// The text gives the level only its id, map, building table and highest spawn tier. None of these
// is checked below, so each expected value is a default.
TEST(RecordDefaults, LevelFieldsLeftOut) {
    const LoadResult result = LoadWith("records/levels.json", R"({"levelList": ["level_a"],
      "levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops", "maxCarSpawnTier": 2}]})");
    ASSERT_TRUE(result.Ok()) << result.Report.Lines().front();
    const auto* level = result.Records->Find<Levels::LevelData>("level_a");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->CarGenerationDelay(), glm::vec2(10.0f, 10.0f));
    EXPECT_FLOAT_EQ(level->CarWaitDelay(), 10.0f);
    EXPECT_EQ(level->CompletionReward(), 50);
    EXPECT_EQ(level->InitialSpawnTier(), 1);
    EXPECT_EQ(level->InitialCarsOnParking(), 8);
    EXPECT_EQ(level->MinCarSpawnTier(), 1);
    EXPECT_TRUE(level->TiersAffectMergedCars());
    EXPECT_EQ(level->MaxCarsPerLine(), 3);
    EXPECT_FALSE(level->HasTutorial());
    EXPECT_EQ(level->CarsToParkPerDayToWin(), 16);
    EXPECT_EQ(level->MaxCarsToSpawnPerDay(), 22);
    EXPECT_TRUE(level->ExcludedCarsFromSpawning().empty());
}

TEST(RecordDefaults, SettingsFieldsLeftOut) {
    const LoadResult result = ContentLoader::Load(Testing::SmallContent());
    ASSERT_TRUE(result.Ok());
    const RuntimeSettings::GameSettings& g = result.Records->GameSettings();
    EXPECT_FLOAT_EQ(g.CarMovementDelay(), 0.1f);
    EXPECT_FLOAT_EQ(g.CarCastRadius(), 0.3f);
    EXPECT_FLOAT_EQ(g.RoadBlockTestDistance(), 1.0f);
    EXPECT_FLOAT_EQ(g.DistanceBetweenCars(), 0.5f);
    // Squared in the same way as the visitor's end-point tolerance.
    EXPECT_FLOAT_EQ(g.SpotToleranceSqr(), 0.1f * 0.1f);
    EXPECT_FLOAT_EQ(g.InputDepth(), 150.0f);
    EXPECT_FLOAT_EQ(g.BuildingPurchaseCastRadius(), 0.2f);
    EXPECT_FLOAT_EQ(g.DragCastRadius(), 0.5f);
    EXPECT_EQ(g.ObjectOffset(), glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(g.MergeCastTestRadius(), 2.0f);
    EXPECT_EQ(g.BaseBuildingPrice(), 20);
    EXPECT_EQ(g.ExtraBuildingCostPerPurchase(), 10);
    EXPECT_FLOAT_EQ(result.Records->UISettings().TutorialScrollDuration(), 1.0f);
    EXPECT_TRUE(result.Records->SFXSettings().CarMerged().IsNone());
    // The fixture's mask has all 32 bits: as int32 it reads -1.
    EXPECT_EQ(g.RoadBlockMask(), -1);
    // Value() is unsigned, so the full mask reads 4294967295 here and not -1.
    EXPECT_EQ(g.CarMask()->Value(), 0xFFFFFFFFu);
}

// Hand-written records may give a rotation as three angles in degrees, as four numbers with w
// last, or as an object with named parts. A mask may be a list of bit positions or the finished
// number. All forms must end in the same stored types.
TEST(RecordValues, RotationsAndMasksInTheirHandWrittenForms) {
    MemorySource source = Testing::SmallContent();
    source.Set("templates/post.json", R"({"name": "post"})");
    source.Set("records/maps.json", R"({"maps": [{"id": "map_a", "elements": [
      {"template": "post", "rotation": [0, 90, 0], "customId": 4},
      {"template": "post", "rotation": [0, 0, 0, 2], "position": [1, 2, 3], "scale": [2, 2, 2]},
      {"template": "post", "rotation": {"x": 0, "y": 0.7071068, "z": 0, "w": 0.7071068}}]}]})");
    source.Set(
        "records/masks.json",
        R"({"layerMasks": [{"id": "mask_all", "mask": [0, 3, 31]}, {"id": "m2", "mask": 6}]})");
    const LoadResult result = ContentLoader::Load(source);
    ASSERT_TRUE(result.Ok()) << result.Report.Lines().front();

    const auto& elements = result.Records->Find<Levels::MapData>("map_a")->Elements();
    ASSERT_EQ(elements.size(), 3u);
    const glm::vec3 forward = elements[0].Rotation * glm::vec3(0, 0, 1);  // yaw 90: +z to +x
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    EXPECT_EQ(elements[0].CustomId, 4);
    // [0, 0, 0, 2] has length 2, and dividing by it gives w = 1 with the rest 0. Storing it
    // unscaled would break code that expects a unit quaternion.
    EXPECT_EQ(elements[1].Rotation, glm::quat(1, 0, 0, 0));  // normalised
    EXPECT_EQ(elements[1].Position, glm::vec3(1, 2, 3));
    EXPECT_EQ(elements[1].Scale, glm::vec3(2, 2, 2));
    // The quaternion object of scene templates: the same turn as [0, 90, 0].
    EXPECT_NEAR(glm::dot(elements[2].Rotation, elements[0].Rotation), 1.0f, 1e-5f);
    ASSERT_NE(elements[0].Template.Asset, nullptr);
    EXPECT_EQ(elements[0].Template.Asset->Name(), "post");
    // Comparing the pointers shows that both elements share one template. Pools are looked up by
    // template address, so two copies would mean two separate pools.
    EXPECT_EQ(elements[0].Template.Asset, elements[1].Template.Asset);  // read once

    // Bits 0, 3 and 31 give 1 + 8 + 0x80000000 = 0x80000009. Bit 31 also shows that the top bit
    // survives the conversion.
    EXPECT_EQ(result.Records->Find<RuntimeSettings::LayerMaskObject>("mask_all")->Value(),
              0x80000009u);
    // A plain number is taken as the mask itself: 6 means bits 1 and 2, not bit 6.
    EXPECT_EQ(result.Records->Find<RuntimeSettings::LayerMaskObject>("m2")->Value(), 6u);
}

// The registered lookup is process-wide, so it is cleared after each test and the next one starts
// without it.
class RecordLookupTest : public ::testing::Test {
protected:
    void TearDown() override { RecordLookupExt::SetInstance(nullptr); }
};

TEST_F(RecordLookupTest, ResourceIdsArePositionsAndTheLaterDuplicateWinsTheTextLookup) {
    // The records are locals declared before the lookup that points to them, so they are destroyed
    // after it.
    Cars::CarData first("same");
    Buildings::BuildingData other("other");
    Cars::CarData second("same");
    AllRecordsLookup all;
    // The order given here decides the ids: 0, 1 and 2. Two records share a text id on purpose.
    all.SetItems({&first, &other, &second});

    Persistence::RecordLookup lookup(all);
    const Cars::CarData* found = nullptr;
    EXPECT_FALSE(RecordLookupExt::TryGetRecord(Text::FixedText128("other"), found));

    // Setup hands out the resource ids and makes this lookup the one behind the static
    // RecordLookupExt calls. Constructing it does neither.
    lookup.Setup();
    EXPECT_EQ(RecordLookupExt::Instance(), &lookup);
    EXPECT_EQ(first.ResourceId(), 0);
    EXPECT_EQ(other.ResourceId(), 1);
    EXPECT_EQ(second.ResourceId(), 2);

    ASSERT_TRUE(RecordLookupExt::TryGetRecord(Text::FixedText128("same"), found));
    EXPECT_EQ(found, &second);
    // The earlier duplicate is hidden only from the text lookup; its resource id still leads to
    // it.
    EXPECT_EQ(RecordLookupExt::GetRecord<Cars::CarData>(0), &first);
    EXPECT_EQ(RecordLookupExt::GetRecord<Cars::CarData>(2), &second);
    EXPECT_EQ(lookup.GetItem(std::string_view("same")), &second);
}

TEST_F(RecordLookupTest, ARecordOfAnotherTypeOrAMissingIdIsNotFound) {
    Cars::CarData car("car");
    Buildings::BuildingData building("building");
    AllRecordsLookup all;
    all.SetItems({&car, &building});
    Persistence::RecordLookup lookup(all);
    lookup.Setup();

    // The pointer starts out set, to show that a failed lookup overwrites it with null and does
    // not leave the caller holding the old record.
    const Cars::CarData* asCar = &car;
    // Id 1 exists but belongs to the building, so the type check is what refuses it.
    EXPECT_FALSE(RecordLookupExt::TryGetRecord(1, asCar));
    EXPECT_EQ(asCar, nullptr);
    EXPECT_EQ(RecordLookupExt::GetRecord<Cars::CarData>("building"), nullptr);
    EXPECT_EQ(RecordLookupExt::GetRecord<Cars::CarData>("nothing"), nullptr);
    // -1 is what a record holds before it is given an id, so it must find nothing. With two
    // records the valid ids are 0 and 1, which makes 2 in the next check the first one past the
    // end.
    EXPECT_EQ(RecordLookupExt::GetRecord<Cars::CarData>(-1), nullptr);
    EXPECT_EQ(RecordLookupExt::GetRecord<Cars::CarData>(2), nullptr);
    // Interfaces count as types too.
    EXPECT_EQ(RecordLookupExt::GetRecord<Merging::IMergeDataHandler>("building"), &building);
}

TEST_F(RecordLookupTest, ALookupThatGoesAwayUnregisters) {
    // Stays outside the block, so the list outlives the lookup built on it. It is empty, so Setup
    // also has to work without records.
    AllRecordsLookup all;
    {
        Persistence::RecordLookup lookup(all);
        lookup.Setup();
        EXPECT_EQ(RecordLookupExt::Instance(), &lookup);
    }
    EXPECT_EQ(RecordLookupExt::Instance(), nullptr);
    // With no lookup registered the static calls give null, so callers need no separate check for
    // one.
    EXPECT_EQ(RecordLookupExt::GetRecord<Cars::CarData>("x"), nullptr);
}

// A next-tier id is the resource id of the next record, so it means something only after Setup.
// Entities can then carry a plain number instead of a pointer to the next record.
TEST_F(RecordLookupTest, NextTierIdsFollowResourceIds) {
    MemorySource source = Testing::SmallContent();
    source.Set("records/buildings.json",
               R"({"buildings": [{"id": "building_a"}, {"id": "building_b"}]})");
    LoadResult result = ContentLoader::Load(source);
    ASSERT_TRUE(result.Ok());
    Persistence::RecordLookup lookup(result.Records->AllRecords());
    lookup.Setup();

    const auto* a = RecordLookupExt::GetRecord<Cars::CarData>("car_a");
    const auto* b = RecordLookupExt::GetRecord<Cars::CarData>("car_b");
    ASSERT_TRUE(a && b);
    // Before Setup both ids would be -1 and the comparison below would pass for the wrong reason;
    // this rules that out.
    EXPECT_NE(b->ResourceId(), -1);
    EXPECT_EQ(a->NextUpgradeDataId(), b->ResourceId());
    EXPECT_EQ(b->NextUpgradeDataId(), -1);  // top tier: cannot merge

    // Buildings merge into their own kind.
    const auto* building = RecordLookupExt::GetRecord<Buildings::BuildingData>("building_b");
    ASSERT_NE(building, nullptr);
    // Cars name another record as their next tier, while a building answers with its own id. Code
    // that takes -1 to mean "cannot merge" therefore treats a building as mergeable.
    EXPECT_EQ(building->NextUpgradeDataId(), building->ResourceId());

    // Every identified record is reachable under its own resource id.
    const auto& items = result.Records->AllRecords().Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->ResourceId(), static_cast<std::int32_t>(i));
    }
}

// The record lists car_b twice, and the set keeps it once, hence the size of 1. The set is filled
// on the first read, without an Init call by the reader.
TEST(LevelRecord, ExclusionSetIsBuiltOnceOnFirstUse) {
    const LoadResult result = LoadWith("records/levels.json", R"({"levelList": ["level_a"],
      "levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops",
                  "maxCarSpawnTier": 2, "excludeCarsFromSpawning": ["car_b", "car_b"]}]})");
    ASSERT_TRUE(result.Ok());
    const auto* level = result.Records->Find<Levels::LevelData>("level_a");
    const auto* carB = result.Records->Find<Cars::CarData>("car_b");
    const auto& excluded = level->ExcludedCarsFromSpawning();
    EXPECT_EQ(excluded.size(), 1u);
    EXPECT_TRUE(excluded.contains(carB));
    // Init runs after the set has already been filled. The same address afterwards means that
    // references handed out earlier still refer to the level's set.
    level->Init();
    EXPECT_EQ(&level->ExcludedCarsFromSpawning(), &excluded);
}

// The counts 7 and 9 differ from the defaults 16 and 22, so a record that ignored its fields would
// fail.
TEST(LevelRecord, AnnouncesItselfWithResourceIdAndDailyCounts) {
    const LoadResult result = LoadWith("records/levels.json", R"({"levelList": ["level_a"],
      "levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops", "maxCarSpawnTier": 2,
                  "carsToParkPerDayToWin": 7, "maxCarsToSpawnPerDay": 9}]})");
    ASSERT_TRUE(result.Ok());
    Persistence::RecordLookup lookup(result.Records->AllRecords());
    // Without Setup the level would announce itself with id -1, and systems could not find its
    // record again.
    lookup.Setup();
    const auto* level = result.Records->Find<Levels::LevelData>("level_a");
    const GM::LevelChangedData data = level->AsLevelChangeData();
    EXPECT_EQ(data.LevelId, level->ResourceId());
    EXPECT_NE(data.LevelId, -1);
    EXPECT_EQ(data.MaxCarsToSpawn, 9);
    EXPECT_EQ(data.CarsToParkToWin, 7);
    // A plain TEST has no fixture to do this, so the process-wide pointer is cleared by hand
    // before the records go away.
    RecordLookupExt::SetInstance(nullptr);
}

// A car's record fills its entity in two steps, first its identity and then what it needs to drive
// in a line. Each number in the text is different, so a value written to the wrong component is
// noticed.
TEST(CarRecord, WritesItsIdAndLineComponentsThroughTheCommandBuffer) {
    const LoadResult result = LoadWith("records/cars.json", R"({"cars": [
      {"id": "car_a", "tier": 1, "nextUpgradeData": "car_b", "reward": 12,
       "lineMoveSpeed": 9.5, "parkingMoveSpeed": 3.5, "rotationSpeed": 1.25},
      {"id": "car_b", "tier": 2}]})");
    ASSERT_TRUE(result.Ok());
    Persistence::RecordLookup lookup(result.Records->AllRecords());
    lookup.Setup();
    const auto* car = result.Records->Find<Cars::CarData>("car_a");

    ecs::EntityManager em;
    // The entity starts with DataId alone; the movement, reward and state components checked below
    // come from the record.
    const ecs::Entity e = em.CreateEntity<Merging::DataId>();
    ecs::EntityCommandBuffer commands;
    // Both calls only record commands. The entity stays as it was until Playback, so reading the
    // components any earlier would find the old state.
    car->SetupEntity(e, commands);
    car->AddLineComponents(e, commands);
    commands.Playback(em);

    EXPECT_EQ(em.GetComponent<Merging::DataId>(e).Value, Text::FixedText128("car_a"));
    EXPECT_EQ(em.GetComponent<Merging::DataId>(e).ResourceId, car->ResourceId());
    // The line speed of 9.5 arrives twice, as the current speed here and as LineMoveSpeed below.
    // The parking speed of 3.5 is stored beside it, so the current speed can be switched later
    // without the record.
    EXPECT_FLOAT_EQ(em.GetComponent<Movement::MoveSpeed>(e).Value, 9.5f);
    EXPECT_FLOAT_EQ(em.GetComponent<Movement::RotationSpeed>(e).Value, 1.25f);
    EXPECT_EQ(em.GetComponent<Rewards::RewardData>(e).Value, 12);
    // The reward begins as not yet paid out; the flag is there so that it can be given once.
    EXPECT_FALSE(em.GetComponent<Rewards::RewardData>(e).AlreadyAllocated);
    EXPECT_FLOAT_EQ(em.GetComponent<Movement::LineMoveSpeed>(e).Value, 9.5f);
    EXPECT_FLOAT_EQ(em.GetComponent<Movement::ParkingMoveSpeed>(e).Value, 3.5f);
    EXPECT_EQ(em.GetComponent<Movement::MovementDelay>(e).NextActionTime, 0.0);
    EXPECT_FALSE(em.GetComponent<Movement::DetectObstacles>(e).Value);
    EXPECT_TRUE(em.HasComponent<Movement::MoveUntilRoadBlock>(e));
    EXPECT_TRUE(em.HasComponent<GM::Active>(e));
    RecordLookupExt::SetInstance(nullptr);
}

// The speed is drawn on each read and not stored. Code that needs one steady speed must read it
// once and keep the result, as two reads in a row generally differ.
TEST(VisitorRecord, EveryReadOfTheSpeedIsAFreshDrawInRange) {
    // A fixed seed makes the draws repeatable, so the count of distinct values below cannot vary
    // between runs.
    random::Seed(7);
    // Built directly, without the loader, so the range is the default 1.5 to 2.2.
    Visitors::VisitorData visitor("walker");
    std::set<float> seen;
    for (int i = 0; i < 50; ++i) {
        const float speed = visitor.MoveSpeed();
        EXPECT_GE(speed, 1.5f);
        EXPECT_LE(speed, 2.2f);
        seen.insert(speed);
    }
    // A value drawn once and kept would leave a single entry in the set. The limit is 40 and not
    // 50 because separate draws may happen to be equal.
    EXPECT_GT(seen.size(), 40u);

    // Through the supplier contract, as a visitor's entity bridge calls it.
    ecs::EntityManager em;
    const ecs::Entity e = em.CreateEntity<Movement::MoveSpeed, Movement::RotationSpeed>();
    ecs::EntityCommandBuffer commands;
    // Called through the interface, so the test covers the path of callers that know only the
    // contract and not the visitor type.
    EntitiesExt::IEntitySupplier& supplier = visitor;
    supplier.SetupEntity(e, commands);
    commands.Playback(em);
    // Setup makes a draw of its own, so only the range can be checked. The rotation speed is a
    // fixed value and is compared directly.
    EXPECT_GE(em.GetComponent<Movement::MoveSpeed>(e).Value, 1.5f);
    EXPECT_LE(em.GetComponent<Movement::MoveSpeed>(e).Value, 2.2f);
    EXPECT_FLOAT_EQ(em.GetComponent<Movement::RotationSpeed>(e).Value, 2.0f);
}

}  // namespace
}  // namespace lotmerge::Content
