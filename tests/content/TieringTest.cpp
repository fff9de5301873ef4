// Weighted draws and tier lookups.

#include <gtest/gtest.h>

#include <string>

#include "content/records/CarData.h"
#include "content/tiering/EntityTier.h"
#include "content/tiering/ProbabilityTable.h"
#include "content/tiering/TieredEntityTable.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace lotmerge::Tiering {
namespace {

// These tests provoke warnings and errors on purpose, so console output is off while they run; a
// CaptureSink still receives the messages. The tables hold pointers to the three cars, which live
// as long as the test.
class ProbabilityTableTest : public ::testing::Test {
protected:
    void SetUp() override { log::SetConsoleEnabled(false); }
    void TearDown() override { log::SetConsoleEnabled(true); }

    Cars::CarData _a{"car_a"};
    Cars::CarData _b{"car_b"};
    Cars::CarData _c{"car_c"};
};

TEST_F(ProbabilityTableTest, ZeroChanceIsSkippedAndKeysAreRunningSums) {
    log::CaptureSink sink;
    ProbabilityTable<const Cars::CarData*> table;
    table.Add(1.0f, &_a);
    table.Add(0.0f, &_b);
    table.Add(3.0f, &_c);

    // Chances 1 and 3 give the keys 1 and 1 + 3 = 4. The zero chance would have repeated the key
    // 1, and it adds no entry.
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Entries().begin()->first, 1.0f);
    EXPECT_EQ(table.Entries().rbegin()->first, 4.0f);
    EXPECT_EQ(table.Sum(), 4.0f);
    ASSERT_EQ(sink.CountAt(log::Level::Warning), 1u);
    EXPECT_EQ(sink.Records()[0].text,
              "ProbabilityTable Cars.CarData:: Ignoring item car_b because it has zero chance");
}

TEST_F(ProbabilityTableTest, ADrawSelectsTheFirstKeyAtOrAboveIt) {
    ProbabilityTable<const Cars::CarData*> table;
    table.Add(1.0f, &_a);
    table.Add(3.0f, &_c);
    struct Case {
        float draw;
        const Cars::CarData* expected;
    };
    for (const Case& c :
         {Case{0.0f, &_a}, Case{0.5f, &_a}, Case{1.0f, &_a}, Case{1.0001f, &_c}, Case{4.0f, &_c}}) {
        // Select gives a pointer to the stored item, which is itself a pointer here, so null means
        // that no entry matched. Draws from 0 to 1 inclusive fall to the first car, and those
        // above 1 up to 4 to the third.
        const auto* const* item = table.Select(c.draw);
        ASSERT_NE(item, nullptr) << c.draw;
        EXPECT_EQ(*item, c.expected) << c.draw;
    }
    // 4.5 lies above the last key, 4, so no key is at or above it.
    EXPECT_EQ(table.Select(4.5f), nullptr);
}

TEST_F(ProbabilityTableTest, DrawsFollowTheChancesWithAFixedSeed) {
    // A fixed seed makes the sequence of draws repeatable, so the share checked below cannot pass
    // in one run and fail in the next.
    random::Seed(12345);
    ProbabilityTable<const Cars::CarData*> table;
    table.Add(1.0f, &_a);
    table.Add(0.0f, &_b);
    table.Add(3.0f, &_c);
    constexpr int kDraws = 40000;
    int first = 0;
    int third = 0;
    for (int i = 0; i < kDraws; ++i) {
        const Cars::CarData* car = table.Roll();
        first += car == &_a;
        third += car == &_c;
    }
    // Fails if a roll gave null or the car with zero chance, since neither is counted.
    EXPECT_EQ(first + third, kDraws);
    // 1/4 with a standard deviation of about 0.002 at this many draws.
    EXPECT_NEAR(static_cast<double>(first) / kDraws, 0.25, 0.01);
    EXPECT_EQ(table.Count(), 2u);  // drawing does not change the table
}

TEST_F(ProbabilityTableTest, AnEmptyTableLogsAnErrorAndGivesNone) {
    log::CaptureSink sink;
    ProbabilityTable<const Cars::CarData*> table;
    EXPECT_EQ(table.Roll(), nullptr);

    table.Add(2.0f, &_a);
    // Clear must reset the running sum along with the entries; otherwise the next item added would
    // get a key above its own chance.
    table.Clear();
    EXPECT_EQ(table.Sum(), 0.0f);
    EXPECT_EQ(table.Roll(), nullptr);

    ASSERT_EQ(sink.CountAt(log::Level::Error), 2u);
    EXPECT_EQ(sink.Records()[0].text, "ProbabilityTable Cars.CarData:: Table is empty");
}

TEST_F(ProbabilityTableTest, NegativeOrNonFiniteChancesAreRefused) {
    log::CaptureSink sink;
    ProbabilityTable<std::string> table;
    // An infinite chance would make the running sum infinite, and NaN compares false with
    // everything, so a plain test for below zero would let it through.
    table.Add(-1.0f, "minus");
    table.Add(std::numeric_limits<float>::infinity(), "inf");
    table.Add(std::numeric_limits<float>::quiet_NaN(), "nan");
    table.Add(2.0f, "ok");
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(table.Sum(), 2.0f);
    EXPECT_EQ(sink.CountAt(log::Level::Warning), 3u);
    EXPECT_TRUE(sink.Contains(log::Level::Warning, "Ignoring item minus"));
    // With one entry left, a draw anywhere from 0 to 2 gives the same item, so no seed is needed.
    EXPECT_EQ(table.Roll(), "ok");
}

TEST(TieredEntityTableTest, FindsTiersByNumberAndTheLaterDuplicateWins) {
    log::SetConsoleEnabled(false);
    const EntityTier one("one", 1);
    const EntityTier two("two", 2);
    const EntityTier twoAgain("two again", 2);
    const TieredEntityTable table("table", {&one, &two, &twoAgain});

    // Created after the table, so it records what the lookups log and not what building the table
    // may log.
    log::CaptureSink sink;
    const EntityTier* found = nullptr;
    ASSERT_TRUE(table.TryFindTier(1, found));
    EXPECT_EQ(found, &one);
    ASSERT_TRUE(table.TryFindTier(2, found));
    EXPECT_EQ(found, &twoAgain);
    // The miss must overwrite found, which still points at twoAgain from the lookup before. With
    // true as the third argument it also logs nothing.
    EXPECT_FALSE(table.TryFindTier(3, found, true));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(sink.Records().empty());
    log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace lotmerge::Tiering
