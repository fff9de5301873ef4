/*
 * Carries a building from one spot to another in a running interaction world and checks what the
 * spots and the player profile hold afterwards. SwapWorld starts the game, LoadSpots writes the
 * records and then loads the level with both spots in it, and DragLeftOntoRight plays the press,
 * hold and release. The outcome is read from two sides: Shows looks at the spot and its entity,
 * Saved at the profile record. LoadSpots has to run before a drag or a look at a spot, since it
 * sets the spot pointers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "economy/BuildingUpgradeLevel.h"
#include "interaction/InteractionWorld.h"
#include "platform/storage/DataFolder.h"

namespace lotmerge::interactiontest {
namespace {

using Buildings::BuildingSaveData;
using Buildings::BuildingSpot;
using Profile::PlayerProfile;

// The interaction spot with a level display of three stars 3 units above its building.
constexpr const char* kStarsFields =
    R"(, "buildingUpgradeLevel": "Level", "upgradeLevelsOffset": [0, 3, 0])";
// Begins by closing the fields object and the component that the head leaves open, so kStarsFields
// must be joined in between.
constexpr const char* kStarsTail = R"(}},
  {"type": "BoxCollider", "fields": {"size": [4, 0.5, 4], "center": [0, 0.25, 0]}},
  {"type": "EntityBehaviour", "fields": {"components": [
     "Buildings.PurchaseData", "Levels.SceneObjectId",
     "HybridTransformations.Position", "HybridTransformations.Rotation"]}}
], "children": [
  {"name": "Target"},
  {"name": "Locked", "children": [{"name": "Closed"}, {"name": "ForSale", "active": false}]},
  {"name": "Level", "active": false, "components": [
     {"type": "BuildingUpgradeLevel", "fields": {"stars": ["Level/S1", "Level/S2", "Level/S3"]}},
     {"type": "EntityBehaviour", "fields": {"components": [
        "HybridTransformations.Position", "HybridTransformations.Rotation",
        "HybridTransformations.SyncPositionToTransform"]}}],
   "children": [
     {"name": "S1", "components": [{"type": "EntityModelAttachment", "fields": {
        "activeState": ["Level/S1/On"], "inActiveState": ["Level/S1/Off"]}}],
      "children": [{"name": "On"}, {"name": "Off"}]},
     {"name": "S2", "components": [{"type": "EntityModelAttachment", "fields": {
        "activeState": ["Level/S2/On"], "inActiveState": ["Level/S2/Off"]}}],
      "children": [{"name": "On"}, {"name": "Off"}]},
     {"name": "S3", "components": [{"type": "EntityModelAttachment", "fields": {
        "activeState": ["Level/S3/On"], "inActiveState": ["Level/S3/Off"]}}],
      "children": [{"name": "On"}, {"name": "Off"}]}]}
]})";
// The static string is built on the first call and lives until the program ends, so the returned
// pointer stays valid after the call.
const char* SpotWithStars() {
    static const std::string text = std::string(kBuildingSpotHead) + kStarsFields + kStarsTail;
    return text.c_str();
}

std::vector<std::string> SwapSystems() {
    std::vector<std::string> systems = InteractionSystems();
    systems.push_back("Buildings.BuildingSwapSystem");
    systems.push_back("Movement.FollowEntitySystem");
    systems.push_back("HybridTransformations.SyncPositionToTransformSystem");
    return systems;
}

class SwapWorld {
public:
    SwapWorld() : w(SwapSystems()) { w.StartGame(); }

    // Two spots 12 units apart, ids 1 and 2, showing these records (none: no record).
    void LoadSpots(const BuildingSaveData* left, const BuildingSaveData* right) {
        // The records go in before the spots are placed and the level is loaded, so the load
        // already finds them. A null pointer writes nothing, which is how a spot without a record
        // is set up.
        if (left) PlayerProfile::SetBuildingData(1, *left);
        if (right) PlayerProfile::SetBuildingData(2, *right);
        leftSpot = &w.MapElementAt<BuildingSpot>(SpotWithStars(), {-6, 0, 8}, 1);
        rightSpot = &w.MapElementAt<BuildingSpot>(SpotWithStars(), {6, 0, 8}, 2);
        w.LoadLevel();
        w.Idle(2);
    }
    // Carries the left spot's building over the right spot for a few frames, then lets go.
    void DragLeftOntoRight() {
        w.Press({-6, 0, 8});
        for (int i = 0; i < 3; ++i)
            w.Hold({6, 0, 8});
        w.Release();
        w.Idle(2);
    }
    static BuildingSaveData Saved(std::int32_t id) {
        BuildingSaveData record;
        PlayerProfile::TryGetBuildingDataFor(id, record);
        return record;
    }
    // "kind level" of the building a spot shows, "locked" or "for sale".
    std::string Shows(const BuildingSpot& spot) {
        // The level comes from the entity's UpgradeData and not from the profile, so a swap that
        // changed only the records would show up here.
        if (spot.HasBuilding())
            return std::string(spot.Building()->Data()->Id().View()) + " " +
                   std::to_string(w.Em().GetComponent<Buildings::UpgradeData>(spot.Entity()).Level);
        // Without a building, the NonPurchased component alone decides: present means for sale,
        // absent means locked.
        return w.Em().HasComponent<Buildings::NonPurchased>(spot.Entity()) ? "for sale" : "locked";
    }

    InteractionWorld w;
    BuildingSpot* leftSpot = nullptr;
    BuildingSpot* rightSpot = nullptr;
};

// Each row starts with a level 2 kiosk on the left and varies only the target. In the merge row 2
// dropped on 0 gives 3, and in the star test 2 and 2 also give 3, so in both the result is one
// above the higher level and not the sum.
TEST(BuildingSwapTest, AHeldBuildingTradesPlacesWithWhatAnotherSpotHolds) {
    struct Case {
        const char* name;
        std::optional<BuildingSaveData> target;
        const char* leftAfter;
        const char* rightAfter;
    };
    const std::vector<Case> cases = {
        {"another kind: the two exchange, each with its level", Built(2, "diner", 1), "diner 1",
         "kiosk 2"},
        {"a spot for sale: the old spot goes up for sale", ForSale(2), "for sale", "kiosk 2"},
        {"a locked spot: the old spot locks", BuildingSaveData{2, {}, false, false, 0, false},
         "locked", "kiosk 2"},
        {"a spot with no record yet: the old spot locks", std::nullopt, "locked", "kiosk 2"},
        {"the same kind: merged, not swapped", Built(2, "kiosk", 0), "locked", "kiosk 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwapWorld t;
        const BuildingSaveData held = Built(1, "kiosk", 2);
        t.LoadSpots(&held, c.target ? &*c.target : nullptr);
        t.DragLeftOntoRight();
        EXPECT_EQ(t.Shows(*t.leftSpot), c.leftAfter);
        EXPECT_EQ(t.Shows(*t.rightSpot), c.rightAfter);
        // The contents trade places, but each record keeps the id of its own spot.
        EXPECT_EQ(SwapWorld::Saved(1).SpotId, 1);
        EXPECT_EQ(SwapWorld::Saved(2).SpotId, 2);
        EXPECT_FALSE(SwapWorld::Saved(2).PlaySpawnAnim);  // played once, at the refresh
    }
}

TEST(BuildingSwapTest, ASwapIsInTheSavedRecordsAndSurvivesASaveAndALoad) {
    SwapWorld t;
    // The process id keeps test runs at the same time out of each other's folder; the folder is
    // emptied first in case an earlier run with the same id left one.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lotmerge-swap-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    storage::DataFolder::SetOverride(dir);
    // The override is set before Init, so the profile starts from the empty folder and not from
    // the usual one.
    PlayerProfile::Init();
    const BuildingSaveData kiosk = Built(1, "kiosk", 2);
    const BuildingSaveData diner = Built(2, "diner", 1);
    t.LoadSpots(&kiosk, &diner);
    t.DragLeftOntoRight();
    PlayerProfile::SaveData();
    // Memory is reset between the save and the second Init, so the records checked below have to
    // come from the saved data.
    PlayerProfile::ResetOnReload();
    PlayerProfile::Init();
    EXPECT_EQ(t.Saved(1), Built(1, "diner", 1));
    EXPECT_EQ(t.Saved(1).UpgradeLevel, 1);
    EXPECT_EQ(t.Saved(2), Built(2, "kiosk", 2));
    EXPECT_EQ(t.Saved(2).UpgradeLevel, 2);
    // The level built again from the loaded profile shows the swapped buildings.
    t.w.LoadLevel();
    t.w.Idle(2);
    EXPECT_EQ(t.Shows(*t.leftSpot), "diner 1");
    EXPECT_EQ(t.Shows(*t.rightSpot), "kiosk 2");
    // The override is cleared before the folder goes, so later tests are not pointed at a folder
    // that no longer exists.
    storage::DataFolder::ClearOverride();
    std::filesystem::remove_all(dir);
}

TEST(BuildingSwapTest, StarsShowTheBuildingsLevelAndFollowIt) {
    SwapWorld t;
    const BuildingSaveData left = Built(1, "kiosk", 2);
    const BuildingSaveData right = Built(2, "kiosk", 2);
    t.LoadSpots(&left, &right);
    const Buildings::BuildingUpgradeLevel* stars = t.rightSpot->UpgradeLevelDisplay();
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->Object().ActiveSelf());
    EXPECT_EQ(stars->LitStars(), 2);
    const scene::SceneObject& level = t.rightSpot->Object();
    EXPECT_TRUE(level.Find("Level/S2/On")->ActiveSelf());
    EXPECT_FALSE(level.Find("Level/S3/On")->ActiveSelf());
    EXPECT_TRUE(level.Find("Level/S3/Off")->ActiveSelf());
    // The right spot stands at (6, 0, 8) and the authored offset is (0, 3, 0), which gives (6, 3,
    // 8).
    EXPECT_EQ(stars->GetTransform().Position(), glm::vec3(6, 3, 8));

    t.DragLeftOntoRight();  // equal kiosks merge: 2 and 2 give 3
    EXPECT_EQ(stars->LitStars(), 3);
    EXPECT_TRUE(level.Find("Level/S3/On")->ActiveSelf());
    EXPECT_FALSE(level.Find("Level/S3/Off")->ActiveSelf());
    // The merged-away building's spot is locked: its display is hidden.
    EXPECT_FALSE(t.leftSpot->UpgradeLevelDisplay()->Object().ActiveSelf());
}

}  // namespace
}  // namespace lotmerge::interactiontest
