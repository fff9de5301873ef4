/*
 * Tests baking geometry and agent settings into navigation meshes. The results are mostly judged
 * from outside: the baked bytes are loaded into a PathService, and NearestPoint shows where
 * walkable ground ended up. Further tests check that the geometry hash follows the input and
 * settings, and that bad input gives an error and no bytes. Positions are compared with
 * tolerances, because baking works on a grid of cells.
 */
#include "platform/nav/NavBaker.h"

#include "platform/nav/GraphFile.h"
#include "platform/nav/NavTestMaps.h"
#include "platform/nav/PathService.h"

#include <gtest/gtest.h>

#include <limits>

namespace lotmerge::nav {
namespace {

using testing::Agent;
using testing::LLot;

TEST(NavBakerTest, ObstaclesAndEdgesAreKeptAnAgentRadiusAway) {
    const BakeResult& baked = testing::BakedLLot();
    ASSERT_EQ(baked.graphs.size(), 1u);
    EXPECT_GT(baked.graphs[0].polygonCount, 0);
    PathService service;
    std::vector<GraphId> ids;
    ASSERT_TRUE(service.AddGraphs(baked.bytes, "l_lot", ids).Ok());

    // From the middle of the kiosk the nearest walkable point lies beyond its side plus the radius.
    const auto beside = service.NearestPoint({15.0f, 0.0f, 5.0f});
    ASSERT_TRUE(beside.has_value());
    // The kiosk spans x from 14 to 16 and the agent radius is 0.5. Asking for 0.4 leaves 0.1 for
    // rounding to cells, so x must be at most 13.6 or at least 16.4.
    const bool clearOfX = beside->x <= 14.0f - 0.4f || beside->x >= 16.0f + 0.4f;
    EXPECT_TRUE(clearOfX) << beside->x;
    // The kiosk's top is no island, and the island quad is a mesh of its own.
    const auto top = service.NearestPoint({15.0f, 3.0f, 5.0f});
    ASSERT_TRUE(top.has_value());
    // The query starts at y = 3, so a walkable kiosk top would be the nearest hit; a result below
    // 0.5 means the ground was found instead.
    EXPECT_LT(top->y, 0.5f);
    EXPECT_TRUE(service.NearestPoint({55.0f, 0.0f, 55.0f}).has_value());
    // Ground far from the edges is at its authored height.
    const auto ground = service.NearestPoint({5.0f, 1.0f, 20.0f});
    ASSERT_TRUE(ground.has_value());
    EXPECT_NEAR(ground->y, 0.0f, 0.15f);
    EXPECT_NEAR(ground->x, 5.0f, 1e-3f);
}

TEST(NavBakerTest, WalkableBoxTopAndTriangleListsBecomeGround) {
    BakeInput input;
    // The box reaches from y = -1 to y = 2, and its top face at 2 is the ground expected below.
    input.walkableBoxes.push_back({{0, -1, 0}, {10, 2, 10}});
    // A second floor given as triangles, wound clockwise and counter-clockwise.
    input.vertices = {{20, 1, 0}, {30, 1, 0}, {30, 1, 10}, {20, 1, 10}};
    // Seen from above, the two triangles turn in opposite directions. Both must count as floor, so
    // the winding must not decide which side is up.
    input.triangles = {{0, 1, 2}, {0, 3, 2}};
    const BakeResult baked = BakeNavMesh(input, Agent("walker", 0.5f));
    ASSERT_TRUE(baked.Ok()) << baked.error;
    PathService service;
    std::vector<GraphId> ids;
    ASSERT_TRUE(service.AddGraphs(baked.bytes, "slabs", ids).Ok());
    const auto onBox = service.NearestPoint({5, 2.5f, 5});
    ASSERT_TRUE(onBox.has_value());
    EXPECT_NEAR(onBox->y, 2.0f, 0.15f);
    // Both points lie 2 units from the nearest floor edges, well beyond the agent radius of 0.5,
    // so x must come back unchanged.
    for (glm::vec3 p : {glm::vec3{22, 1, 2}, glm::vec3{28, 1, 8}}) {
        const auto onFloor = service.NearestPoint(p);
        ASSERT_TRUE(onFloor.has_value());
        EXPECT_NEAR(onFloor->x, p.x, 1e-3f);
        EXPECT_NEAR(onFloor->y, 1.0f, 0.15f);
    }
}

TEST(NavBakerTest, SteepGroundIsNotWalkableForTheAgentSlope) {
    BakeInput input;
    input.AddQuad({0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10});
    // A 45-degree ramp up from x = 10.
    input.AddQuad({10, 0, 0}, {20, 10, 0}, {20, 10, 10}, {10, 0, 10});
    BakeSettings gentle = Agent("walker", 0.3f);
    // The ramp rises 10 over 10, which is 45 degrees and above this limit of 30, while the flat
    // quad stays walkable.
    gentle.agent.maxSlopeDegrees = 30.0f;
    const BakeResult baked = BakeNavMesh(input, gentle);
    ASSERT_TRUE(baked.Ok()) << baked.error;
    PathService service;
    std::vector<GraphId> ids;
    ASSERT_TRUE(service.AddGraphs(baked.bytes, "ramp", ids).Ok());
    const auto onRamp = service.NearestPoint({15, 5, 5});
    // Finding nothing is fine, and so is a point on the flat part. The limit of 11 allows one unit
    // past the foot of the ramp at x = 10.
    EXPECT_FALSE(onRamp.has_value() && onRamp->x > 11.0f);
}

TEST(NavBakerTest, HashFollowsGeometryAndSettings) {
    const BakeSettings walker = Agent("walker", 0.5f);
    const BakeInput base = LLot();
    const std::uint64_t h = GeometryHash(base, {&walker, 1});
    // The hash computed straight from the input must equal the one kept in the bake result and the
    // one stored in the file.
    EXPECT_EQ(h, testing::BakedLLot().geometryHash);
    EXPECT_EQ(ReadGraphFile(testing::BakedLLot().bytes).contents.geometryHash, h);

    BakeInput moved = base;
    moved.obstacles[0].max.x += 0.01f;
    EXPECT_NE(GeometryHash(moved, {&walker, 1}), h);
    BakeSettings wider = walker;
    wider.agent.radius = 0.6f;
    EXPECT_NE(GeometryHash(base, {&wider, 1}), h);
    BakeInput negativeZero = base;
    // Zero and negative zero compare equal but differ in their bits, so the hash must treat them
    // alike. The check relies on this vertex having x = 0 in the unchanged lot.
    negativeZero.vertices[0].x = -0.0f;
    EXPECT_EQ(GeometryHash(negativeZero, {&walker, 1}), h);
}

TEST(NavBakerTest, BadInputOrSettingsAreReportedNotBaked) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        // Receives both geometry and settings, so that one table can cover faults in either; a
        // case leaves the one it does not need unnamed.
        std::function<void(BakeInput&, BakeSettings&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"nothing walkable", [](auto& in, auto&) { in = BakeInput{}; }, "no walkable geometry"},
        {"index past the vertices", [](auto& in, auto&) { in.triangles[0][1] = 99; },
         "triangle 0: vertex 99 does not exist"},
        {"NaN vertex", [nan](auto& in, auto&) { in.vertices[2].y = nan; }, "vertex 2"},
        {"flat obstacle", [](auto& in, auto&) { in.obstacles[0].max.y = in.obstacles[0].min.y; },
         "obstacle 0: min is not below max on the y axis"},
        {"negative radius", [](auto&, auto& s) { s.agent.radius = -1.0f; }, "agent radius -1"},
        {"climb above height", [](auto&, auto& s) { s.agent.maxClimb = 5.0f; }, "max climb 5"},
        {"empty name", [](auto&, auto& s) { s.name.clear(); }, "graph name"},
        {"tiny cells on a huge map",
         [](auto& in, auto& s) {
             // At 0.02 per cell, 20000 units make 1,000,000 cells along each side, or 10^12 in
             // all, which has to be refused before such a grid is built.
             in.AddQuad({0, 0, 0}, {20000, 0, 0}, {20000, 0, 20000}, {0, 0, 20000});
             s.cellSize = 0.02f;
         },
         "raise cellSize"},
        {"agent too wide for the lot", [](auto&, auto& s) { s.agent.radius = 20.0f; },
         "no walkable area is left"},
    };
    for (const Case& c : cases) {
        // Both are rebuilt for each case, so the spoiled values do not carry over.
        BakeInput input = LLot();
        BakeSettings settings = Agent("walker", 0.5f);
        c.spoil(input, settings);
        const BakeResult baked = BakeNavMesh(input, settings);
        EXPECT_FALSE(baked.Ok()) << c.what;
        EXPECT_TRUE(baked.bytes.empty()) << c.what;
        EXPECT_NE(baked.error.find(c.message), std::string::npos) << c.what << ": " << baked.error;
    }

    // The radii differ, so it is the name alone that clashes.
    const BakeSettings twice[] = {Agent("walker", 0.5f), Agent("walker", 1.0f)};
    EXPECT_NE(BakeNavMesh(LLot(), twice).error.find("'walker' is used twice"), std::string::npos);
}

}  // namespace
}  // namespace lotmerge::nav
