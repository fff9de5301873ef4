/*
 * Pins down the text format of per-frame checksum lines and the comparison of two such logs. One
 * test formats a line from hand-made values, another checks that the random value put in a line
 * can be read without advancing the generator, and the last compares small logs and expects an
 * exact description of the first mismatch.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/report/WorldChecksums.h"
#include "platform/random/Random.h"

namespace lotmerge::app {
namespace {

TEST(WorldChecksumsTest, ALineListsTheComponentsThenTheEntitiesTheSceneAndTheRandomDraw) {
    ecs::WorldChecksum world;
    world.EntityCount = 3;
    world.Entities = 0xabc;
    world.Components = {{"Movement.Speed", 2, 0x1f}, {"Parking.Parked", 1, 0x2}};
    // Counts are printed in decimal and checksums as 16 hex digits padded with zeros, so 0x1f with
    // count 2 becomes 2:000000000000001f.
    EXPECT_EQ(ChecksumLine(7, world, {5, 0x77}, 0xfeed),
              "7 Movement.Speed=2:000000000000001f Parking.Parked=1:0000000000000002 "
              "entities=3:0000000000000abc scene=5:0000000000000077 random=000000000000feed");
}

TEST(WorldChecksumsTest, PeekingAtTheRandomDrawDoesNotDrawIt) {
    random::Seed(11);
    const std::uint64_t peeked = PeekRandomDraw();
    EXPECT_EQ(PeekRandomDraw(), peeked);
    // The real draw returns the peeked value and moves the generator on, so the next peek differs.
    EXPECT_EQ(random::Global().NextU64(), peeked);
    EXPECT_NE(PeekRandomDraw(), peeked);
}

TEST(WorldChecksumsTest, TheFirstDifferenceNamesTheFrameAndTheComponent) {
    const std::string base =
        "# header\n"
        "0 A.Pos=2:01 B.Tag=1:02 entities=2:03 random=04\n"
        "1 A.Pos=2:11 B.Tag=1:12 entities=2:13 random=14\n";
    struct Case {
        const char* what;
        std::string second;
        const char* expected;  // null: no difference
    };
    // For a log that ends early, the message names the last frame of the longer one: with an empty
    // second log that is frame 1, although frame 0 is absent too.
    const Case cases[] = {
        {"equal logs, comments and blank lines aside",
         "0 A.Pos=2:01 B.Tag=1:02 entities=2:03 random=04\n\n"
         "# again\n1 A.Pos=2:11 B.Tag=1:12 entities=2:13 random=14\n",
         nullptr},
        {"one value in the second frame",
         "0 A.Pos=2:01 B.Tag=1:02 entities=2:03 random=04\n"
         "1 A.Pos=2:99 B.Tag=1:12 entities=2:13 random=14\n",
         "frame 1: A.Pos differs (2:11 in the first run, 2:99 in the second)"},
        {"the first differing component comes first, the rest follow",
         "0 A.Pos=2:01 B.Tag=1:77 entities=2:03 random=55\n"
         "1 A.Pos=2:11 B.Tag=1:12 entities=2:13 random=14\n",
         "frame 0: B.Tag differs (1:02 in the first run, 1:77 in the second); also: random"},
        {"a component only one run has",
         "0 A.Pos=2:01 entities=2:03 random=04\n"
         "1 A.Pos=2:11 B.Tag=1:12 entities=2:13 random=14\n",
         "frame 0: B.Tag is only in the first run (1:02)"},
        {"a component only the second run has",
         "0 A.Pos=2:01 B.Tag=1:02 C.New=1:05 entities=2:03 random=04\n",
         "frame 0: C.New is only in the second run (1:05)"},
        {"a shorter second run", "0 A.Pos=2:01 B.Tag=1:02 entities=2:03 random=04\n",
         "the second run ends after frame 0; the first goes on to frame 1"},
        {"an empty second run", "",
         "the second run ends before its first frame; the first goes on to frame 1"},
        {"frames out of step",
         "0 A.Pos=2:01 B.Tag=1:02 entities=2:03 random=04\n"
         "2 A.Pos=2:11 B.Tag=1:12 entities=2:13 random=14\n",
         "line 3: the first run has frame 1 where the second has frame 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto difference = FirstDifference(base, c.second);
        if (!c.expected) {
            EXPECT_FALSE(difference) << *difference;
        } else {
            // Stops the test before an empty result would be dereferenced below.
            ASSERT_TRUE(difference);
            EXPECT_EQ(*difference, c.expected);
        }
    }
    // With the base log as the second run, what the first run lacks is reported from the other
    // side. The entries after the first one are listed by name only, and frame 1 is not mentioned
    // because frame 0 already differs.
    EXPECT_EQ(FirstDifference("0 A.Pos=2:01\n1 A.Pos=2:11\n", base).value_or(""),
              "frame 0: B.Tag is only in the second run (1:02); also: entities, random");
}

}  // namespace
}  // namespace lotmerge::app
