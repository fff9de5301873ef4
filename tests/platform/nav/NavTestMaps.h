#pragma once
// Small maps the navigation tests bake: an L-shaped lot (a 30 x 10 m arm along x, a 10 x 20 m
// arm along z) with a kiosk standing in the long arm, and a separate 10 x 10 m island.

#include "platform/nav/BakeInput.h"
#include "platform/nav/NavBaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lotmerge::nav::testing {

// The kiosk leaves a 2 m gap on each side of it (z in [0, 2] and [8, 10]).
inline const Box kKiosk{{14.0f, 0.0f, 2.0f}, {16.0f, 3.0f, 8.0f}};

inline bool InsideL(float x, float z) {
    const bool longArm = x >= 0.0f && x <= 30.0f && z >= 0.0f && z <= 10.0f;
    const bool shortArm = x >= 0.0f && x <= 10.0f && z >= 10.0f && z <= 30.0f;
    return longArm || shortArm;
}

inline BakeInput LLot(bool withIsland = true) {
    BakeInput input;
    input.AddQuad({0, 0, 0}, {30, 0, 0}, {30, 0, 10}, {0, 0, 10});
    input.AddQuad({0, 0, 10}, {10, 0, 10}, {10, 0, 30}, {0, 0, 30});
    if (withIsland) input.AddQuad({50, 0, 50}, {60, 0, 50}, {60, 0, 60}, {50, 0, 60});
    input.obstacles.push_back(kKiosk);
    return input;
}

inline BakeSettings Agent(const char* name, float radius) {
    BakeSettings s;
    s.name = name;
    s.agent.radius = radius;
    return s;
}

// The L lot baked once per test binary: graph "walker" (radius 0.5) alone, or with "car"
// (radius 1.0) as a second graph.
inline const BakeResult& BakedLLot(bool twoGraphs = false) {
    static const BakeResult one = BakeNavMesh(LLot(), Agent("walker", 0.5f));
    static const BakeResult two = [] {
        const BakeSettings settings[] = {Agent("walker", 0.5f), Agent("car", 1.0f)};
        return BakeNavMesh(LLot(), settings);
    }();
    const BakeResult& result = twoGraphs ? two : one;
    EXPECT_TRUE(result.Ok()) << result.error;
    return result;
}

}  // namespace lotmerge::nav::testing
