#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/report/HubEventCounter.h"
#include "app/report/TickStatistics.h"
#include "frame/Hub.h"

namespace lotmerge::app {
namespace {

TEST(TickStatisticsTest, PercentilesWithinOnePercentAndTheExactMaximum) {
    EXPECT_EQ(TickStatistics().Summarise().max, 0.0);
    TickStatistics ticks;
    for (int i = 100; i >= 1; --i)
        ticks.Add(i);  // order of arrival does not matter
    const auto s = ticks.Summarise();
    EXPECT_NEAR(s.median, 50.0, 0.5);
    EXPECT_NEAR(s.p99, 99.0, 0.99);
    EXPECT_EQ(s.max, 100.0);
    EXPECT_EQ(ticks.Last(), 1.0);
    EXPECT_EQ(ticks.Count(), 100u);

    // One long frame among many short ones shows in max but not in the median.
    TickStatistics spiky;
    for (int i = 0; i < 999; ++i)
        spiky.Add(20.0);
    spiky.Add(90000.0);
    EXPECT_NEAR(spiky.Summarise().median, 20.0, 0.2);
    EXPECT_NEAR(spiky.Summarise().p99, 20.0, 0.2);
    EXPECT_EQ(spiky.Summarise().max, 90000.0);

    // Extremes land in the end buckets without harm.
    TickStatistics extremes;
    extremes.Add(0.0);
    extremes.Add(1e12);
    EXPECT_LE(extremes.Summarise().median, 0.01);
    EXPECT_EQ(extremes.Summarise().max, 1e12);
}

TEST(HubEventCounterTest, CountsEveryChannelByNameWhileItLives) {
    using SignalsFramework::Hub;
    {
        const HubEventCounter counter;
        std::set<std::string_view> names;
        for (const auto& c : counter.Channels())
            names.insert(c.name);
        EXPECT_EQ(names.size(), 25u);
        EXPECT_EQ(counter.Channels().front().name, "Cleanup");
        EXPECT_EQ(counter.Channels().back().name, "ForceRefreshSoftCurrency");

        Hub::GameStarted.OnNext({});
        Hub::GameStarted.OnNext({});
        Hub::LevelProgressChanged.Fire(0.5f, true);
        Hub::SoftCurrencyChanged.OnNext(40);
        EXPECT_EQ(counter.Count("GameStarted"), 2u);
        EXPECT_EQ(counter.Count("LevelProgressChanged"), 1u);
        EXPECT_EQ(counter.Count("SoftCurrencyChanged"), 1u);
        EXPECT_EQ(counter.Count("Cleanup"), 0u);
        EXPECT_EQ(counter.Count("NoSuchChannel"), 0u);
    }
    // Gone with the counter: no observer is left behind on the hub.
    EXPECT_EQ(Hub::GameStarted.ObserverCount(), 0u);
    EXPECT_EQ(Hub::LevelProgressChanged.ObserverCount(), 0u);
}

}  // namespace
}  // namespace lotmerge::app
