// The content folder the game ships: it loads without a single message, and it holds what the
// game's first levels need.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "content/loading/ContentLoader.h"

namespace lotmerge::Content {
namespace {

// One load result is shared by the tests of the suite, which just read it: gtest calls
// SetUpTestSuite once before the first test and TearDownTestSuite once after the last.
class ShippedContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        _result = new LoadResult(ContentLoader::LoadDirectory(LOTMERGE_SOURCE_DIR "/content"));
    }
    static void TearDownTestSuite() {
        delete _result;
        _result = nullptr;
    }
    const ContentSet& Content() const { return *_result->Records; }

    static LoadResult* _result;
};

LoadResult* ShippedContentTest::_result = nullptr;

TEST_F(ShippedContentTest, LoadsWithoutErrorsOrWarnings) {
    // The report's lines are joined so that a failure prints them, not just that the report was
    // not empty.
    std::string all;
    for (const std::string& line : _result->Report.Lines())
        all += "\n" + line;
    EXPECT_TRUE(_result->Report.All().empty()) << all;
}

TEST_F(ShippedContentTest, CarsFormOneLadderOfAtLeastTenTiers) {
    const auto& table = *Content().GameSettings().CarTable();
    const Tiering::EntityTier* first = nullptr;
    ASSERT_TRUE(table.TryFindTier(1, first));
    // Weighted objects hold a base record type, so the cast checks that tier 1 really starts with
    // a car.
    const auto* car = dynamic_cast<const Cars::CarData*>(first->WeightedObjects().at(0).Record);
    ASSERT_NE(car, nullptr);

    int tiers = 0;
    std::set<std::tuple<int, float, float, float>> distinct;
    // Follows the upgrade links from the tier 1 car to the one without a next upgrade; the nth car
    // visited must have tier n.
    for (const Cars::CarData* step = car; step != nullptr; step = step->NextUpgradeData()) {
        ++tiers;
        EXPECT_EQ(step->Tier(), tiers) << step->StringId();
        if (const Cars::CarData* next = step->NextUpgradeData()) {
            EXPECT_GT(next->Reward(), step->Reward()) << step->StringId();
        }
        // Two cars equal in these four values collapse into one set entry and leave the set
        // smaller than the tier count.
        distinct.insert(
            {step->Reward(), step->LineMoveSpeed(), step->SpawnWeight(), step->ParkingMoveSpeed()});
    }
    EXPECT_GE(tiers, 10);
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(tiers));
    // Equal counts mean that no car record stands outside this chain.
    EXPECT_EQ(static_cast<std::size_t>(tiers), Content().CarRecords().size());
}

TEST_F(ShippedContentTest, LevelsDifferAndHaveWhatTheyNeed) {
    const auto& levels = Content().LevelList().AllLevels();
    ASSERT_GE(levels.size(), 3u);
    std::set<std::tuple<int, int, int, float>> distinct;
    for (const Levels::LevelData* level : levels) {
        ASSERT_NE(level, nullptr);
        EXPECT_NE(level->Map(), nullptr);
        EXPECT_NE(level->BuildingTable(), nullptr);
        // Levels count as different if one of these four values differs; of the generation delay
        // just x is compared.
        distinct.insert({level->CarsToParkPerDayToWin(), level->MaxCarSpawnTier(),
                         level->MaxCarsToSpawnPerDay(), level->CarGenerationDelay().x});
    }
    EXPECT_EQ(distinct.size(), levels.size());
    EXPECT_GE(Content().BuildingRecords().size(), 4u);
    EXPECT_GE(Content().VisitorRecords().size(), 1u);
}

}  // namespace
}  // namespace lotmerge::Content
