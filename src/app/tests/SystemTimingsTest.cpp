/*
 * Attaches a timing collector to a bootstrapped world as its profiler, runs one update and
 * inspects what was collected. Individual systems must appear by name, the groups that contain
 * them must not, and the list must come slowest first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/overlay/SystemTimings.h"
#include "frame/CustomBootstrap.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

namespace lotmerge::app {
namespace {

TEST(SystemTimings, TimesEverySystemOfTheTickButNotTheGroups) {
    log::SetConsoleEnabled(false);
    EntitiesExt::CustomBootstrap bootstrap;
    bootstrap.SetLoadProfile(false);
    bootstrap.Initialize(EntitiesExt::CustomBootstrap::kWorldName);
    auto world = bootstrap.TakeWorld();
    SystemTimings timings;
    world->SetProfiler(&timings);
    engine::Time::BeginFrame(1.0f / 60.0f);
    world->Update();
    // The argument caps the number of entries, as the request for 3 below shows; 1000 is meant to
    // leave room for all systems.
    const auto all = timings.Slowest(1000);
    auto has = [&](std::string_view name) {
        return std::any_of(all.begin(), all.end(), [&](const auto& e) { return e.name == name; });
    };
    EXPECT_TRUE(has("Timing.UpdateTimeSystem"));
    EXPECT_TRUE(has("EntitiesExt.BeginFrameEntityCommandBufferSystem"));
    EXPECT_FALSE(has("EntitiesExt.BeginFrameGroup"));
    EXPECT_FALSE(has("ecs.SimulationGroup"));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const auto& a, const auto& b) { return a.micros > b.micros; }));
    EXPECT_EQ(timings.Slowest(3).size(), 3u);
    // The timings are declared after the world and so are destroyed before it; detaching them
    // leaves the world no dangling pointer.
    world->SetProfiler(nullptr);
}

}  // namespace
}  // namespace lotmerge::app
