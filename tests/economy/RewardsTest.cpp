#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <vector>

#include "flow/ConditionsWorld.h"

namespace lotmerge::economytest {
namespace {

using flowtest::ConditionsWorld;
using Rewards::RewardData;

// A day runs in a world with a free spot (so the level is not won at once).
void StartDay(ConditionsWorld& w) {
    w.SpotAt({0, 0, -40}, 1);
    w.AnnounceLevel(22, 16);
    w.Tick();
    w.Start();
}

// A visitor that reached the entrance of `spot` this tick.
ecs::Entity VisitorAt(ConditionsWorld& w, ecs::Entity spot, std::int32_t value) {
    const ecs::Entity visitor = w.Em().CreateEntity();
    w.Em().AddComponent(visitor, HybridTransformations::Position{{2, 0, 3}});
    w.Em().AddComponent(visitor, Movement::MoveToBuildingSpot{spot});
    w.Em().AddComponent<AI::PathDestinationReached_Tag>(visitor);
    w.Em().AddComponent(visitor, RewardData{false, value});
    return visitor;
}

TEST(RewardsTest, AVisitorPaysItsValueTimesTheBuildingLevelPlusOne) {
    struct Case {
        int level;  // -1: the spot has no UpgradeData
        std::int32_t value;
        std::int32_t paid;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // A level or a product past the int32 range (a save can hold any level) pays the most a
    // payment can say, never a wrapped negative one.
    for (const Case c : std::vector<Case>{{2, 5, 15},
                                          {0, 5, 5},
                                          {-1, 5, 5},
                                          {3, 7, 28},
                                          {kMax, 5, kMax},
                                          {1000, 3'000'000, kMax}}) {
        SCOPED_TRACE(c.level);
        ConditionsWorld w;
        StartDay(w);
        const ecs::Entity spot = w.Em().CreateEntity();
        if (c.level >= 0) w.Em().AddComponent(spot, Buildings::UpgradeData{c.level});
        const ecs::Entity visitor = VisitorAt(w, spot, c.value);
        w.Ticks(2);
        ASSERT_EQ(w.rewards.size(), 1u);
        EXPECT_EQ(w.rewards[0].Entity, visitor);
        EXPECT_EQ(w.rewards[0].Data.Value, c.paid);
        EXPECT_EQ(w.Em().GetComponent<RewardData>(visitor).Value, c.paid);
        EXPECT_TRUE(w.Em().GetComponent<RewardData>(visitor).AlreadyAllocated);
    }
}

TEST(RewardsTest, EachQualifyingEntityPaysOnceByItsFirstStep) {
    ConditionsWorld w;
    StartDay(w);
    const ecs::Entity spot = w.Em().CreateEntity();
    w.Em().AddComponent(spot, Buildings::UpgradeData{2});
    // Held and at a building at once: the pick-up pays, unmultiplied.
    const ecs::Entity both = VisitorAt(w, spot, 5);
    w.Em().AddComponent<Merging::Selected>(both);
    VisitorAt(w, spot, 1);
    VisitorAt(w, spot, 2);
    w.Ticks(3);
    std::vector<std::int32_t> paid;
    for (const auto& hit : w.rewards)
        paid.push_back(hit.Data.Value);
    EXPECT_EQ(paid, (std::vector<std::int32_t>{5, 3, 6}));
    EXPECT_EQ(w.rewards[0].Entity, both);
}

TEST(RewardsTest, ARoadBlockPaysTheCarItSweepsOverOnlyWhileADayRuns) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        ConditionsWorld w;
        w.SpotAt({0, 0, -40}, 1);
        w.AnnounceLevel(22, 16);
        w.Tick();
        if (running) w.Start();
        // A detector at the origin facing +z, 4 units long; one car ahead, one behind.
        const ecs::Entity detector = w.Em().CreateEntity();
        w.Em().AddComponent(detector, HybridTransformations::Position{{0, 0.5f, 0}});
        w.Em().AddComponent(detector, HybridTransformations::Rotation{});
        w.Em().AddComponent(detector, Movement::DetectionSettings{{}, 0.3f, 4.0f, 1 << 7});
        w.Em().AddComponent<Rewards::DetectRewards>(detector);
        const ecs::Entity ahead = w.StandingCar("car_a", {0, 0, 3}).Entity();
        const ecs::Entity behind = w.StandingCar("car_a", {0, 0, -3}).Entity();
        w.Tick();  // the cars' entities come alive
        w.Em().AddComponent(ahead, RewardData{false, 5});
        w.Em().AddComponent(behind, RewardData{false, 5});
        w.Ticks(3);
        if (!running) {
            EXPECT_TRUE(w.rewards.empty());
            continue;
        }
        ASSERT_EQ(w.rewards.size(), 1u);
        EXPECT_EQ(w.rewards[0].Entity, ahead);
        // The car's 2-unit box starts 1 unit before its centre: the sweep meets it there.
        EXPECT_NEAR(w.rewards[0].Position.z, 2.0f, 1e-4f);
        EXPECT_FALSE(w.Em().GetComponent<RewardData>(behind).AlreadyAllocated);
    }
}

}  // namespace
}  // namespace lotmerge::economytest
