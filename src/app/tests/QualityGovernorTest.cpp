/*
 * Feeds made-up frame times to a governor that starts at full quality and drops to fast when too
 * many frames run long. One test varies how often frames are late, the other checks the exact
 * frame of the drop and that good frames do not undo it.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "app/render/QualityGovernor.h"

namespace lotmerge::app::gfx {
namespace {

// A sixtieth of a second in microseconds, about 16667. Frame times below are multiples of it.
constexpr double kBudget = 1e6 / 60.0;

// Feeds a run of frames: `pattern` repeats, each entry one frame's work in budgets.
struct FramePattern {
    const char* what;
    std::vector<double> pattern;
    std::size_t frames;
    bool stepsDown;
};

TEST(QualityGovernorTest, StepsDownOnlyWhenManyFramesOfAStretchRunLong) {
    // One late frame in twelve is tolerated, one in two is not. The last case ends with the
    // warm-up, so its late frames do not count.
    const FramePattern cases[] = {
        {"every frame on time", {0.9}, 2000, false},
        {"vsync-bound frames at the budget", {1.0}, 2000, false},
        {"a late frame now and then",
         {2.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
         2000,
         false},
        {"every other frame late", {2.0, 1.0}, 2000, true},
        {"every frame late", {2.0}, 2000, true},
        {"late only while warming up", {2.0}, QualityGovernor::kWarmUp, false},
    };
    for (const FramePattern& c : cases) {
        SCOPED_TRACE(c.what);
        QualityGovernor governor(kBudget);
        int changes = 0;
        for (std::size_t i = 0; i < c.frames; ++i)
            changes += governor.Observe(c.pattern[i % c.pattern.size()] * kBudget);
        EXPECT_EQ(governor.Quality(),
                  c.stepsDown ? Renderer::Quality::Fast : Renderer::Quality::Full);
        EXPECT_EQ(changes, c.stepsDown ? 1 : 0) << "it tells of the change once";
    }
}

TEST(QualityGovernorTest, StaysFastOnceItSteppedDown) {
    QualityGovernor governor(kBudget);
    std::size_t frame = 0;
    // The cap of 1000 ends the loop if the governor never steps down.
    while (governor.Quality() == Renderer::Quality::Full && frame < 1000) {
        governor.Observe(3.0 * kBudget);
        ++frame;
    }
    ASSERT_EQ(governor.Quality(), Renderer::Quality::Fast);
    // Warm-up frames are not counted, then kLongAllowed long ones are tolerated, and the next one
    // triggers the drop.
    EXPECT_EQ(frame, QualityGovernor::kWarmUp + QualityGovernor::kLongAllowed + 1)
        << "it acts within the first stretch";
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(governor.Observe(0.5 * kBudget));
    EXPECT_EQ(governor.Quality(), Renderer::Quality::Fast);
}

}  // namespace
}  // namespace lotmerge::app::gfx
