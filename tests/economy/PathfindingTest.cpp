// Path following on a small baked lot, in the world the real bootstrap builds: walkers reach
// their destinations around an obstacle and are tagged in alternate ticks, ask for a fresh path
// when they stand still too long, hold still (and say so once) when the destination cannot be
// reached; the arrival and wait-over transitions; and the level graph loader.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/ContentFixture.h"
#include "content/records/LevelData.h"
#include "economy/GraphLoader.h"
#include "economy/PathfindingWorld.h"
#include "frame/Hub.h"
#include "platform/nav/NavBaker.h"
#include "platform/nav/NavGraph.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::economytest {

using namespace AI;
using Movement::MoveToOnDelayComplete;
using Movement::MoveToPoint;

// Both points lie at z = 2, and the block covers z from -1 to 7 between x 18 and 22, so the
// straight line of 34 m is blocked.
const glm::vec3 kStart{3, 0, 2};
const glm::vec3 kFarEnd{37, 0, 2};

// A 40 x 10 m lot with a block standing in it from the near edge (z up to 7), so the way from
// one end to the other goes round it through the 3 m gap at the far edge; and a separate
// 10 x 10 m island.
const nav::Box kBlock{{18, 0, -1}, {22, 2, 7}};

// The block reaches 1 m past the near edge, so no strip is left to walk on there. The second quad
// begins 20 m beyond the first, so no path joins them.
nav::BakeInput Lot() {
    nav::BakeInput input;
    input.AddQuad({0, 0, 0}, {40, 0, 0}, {40, 0, 10}, {0, 0, 10});
    input.AddQuad({60, 0, 0}, {70, 0, 0}, {70, 0, 10}, {60, 0, 10});
    input.obstacles.push_back(kBlock);
    return input;
}

// Baked on the first call and shared by both fixtures. A failed bake is kept in the result, so
// each SetUp checks Ok() before it uses the bytes.
const nav::BakeResult& BakedLot() {
    static const nav::BakeResult result = [] {
        nav::BakeSettings settings;
        settings.name = "walker";
        settings.agent.radius = 0.5f;
        return nav::BakeNavMesh(Lot(), settings);
    }();
    return result;
}

// The comparisons are strict and the height is ignored: a walker exactly on the block's edge
// counts as outside.
bool InsideBlock(glm::vec3 p) {
    return p.x > kBlock.min.x && p.x < kBlock.max.x && p.z > kBlock.min.z && p.z < kBlock.max.z;
}

class PathfindingTest : public PathfindingWorld {
protected:
    void SetUp() override {
        // The base SetUp removes all graphs from the service, so it must run before the lot is
        // added.
        PathfindingWorld::SetUp();
        ASSERT_TRUE(BakedLot().Ok()) << BakedLot().error;
        std::vector<nav::GraphId> ids;
        ASSERT_TRUE(Service().AddGraphs(BakedLot().bytes, "test lot", ids).Ok());
    }
};

TEST_F(PathfindingTest, WalkerGoesRoundTheBlockAndIsTaggedInAlternateTicksOnArrival) {
    const Walker w = MakeWalker(kStart);
    GoTo(w, kFarEnd);
    bool reached = false;
    for (int i = 0; i < 900 && !reached; ++i) {
        Tick();
        ASSERT_FALSE(InsideBlock(At(w))) << "at tick " << i;
        reached = Reached(w);
    }
    ASSERT_TRUE(reached);
    EXPECT_LE(DistanceSqr(At(w), kFarEnd), 0.3f * 0.3f);
    // Round the block's corners, on one path asked for once: moving never counts as stuck.
    EXPECT_GE(w.pathfinder->Waypoints().size(), 4u);
    ASSERT_NE(w.pathfinder->HeldPath(), nullptr);
    // A re-path would have asked from the walker's place at that time, so a start still equal to
    // kStart shows that the first path is the one held.
    EXPECT_EQ(w.pathfinder->HeldPath()->RequestedStart(), kStart);
    EXPECT_EQ(Em().GetComponent<RepathIfStuck>(w.entity).RepathCheckDelay, 2.0f);

    // The tag is put on in one tick and gone in the next while the walker stays at its goal. A
    // check must therefore look at two ticks in a row, or poll as TickUntil does.
    for (int i = 0; i < 6; ++i) {
        const bool before = Reached(w);
        Tick();
        EXPECT_NE(Reached(w), before) << "tick " << i << " after arrival";
    }
}

TEST_F(PathfindingTest, StandingStillLongerThanTheDelayAsksForAFreshPathFromThere) {
    const Walker w = MakeWalker(kStart);
    GoTo(w, kFarEnd);
    // Walking first takes the walker more than 5 m from kStart, so a path asked for from here
    // cannot be confused with the first one.
    ASSERT_TRUE(TickUntil([&] { return At(w).x > 8.0f; }));
    Em().SetComponent(w.entity, MoveSpeed{0.0f});
    Tick();
    const glm::vec3 stoppedAt = At(w);

    // The first still tick starts the clock; 2 s of ticks later the delay has passed.
    int stillTicks = 0;
    ASSERT_TRUE(TickUntil(
        [&] {
            ++stillTicks;
            return w.pathfinder->ShouldRepath();
        },
        200));
    // At 1/30 s a tick the 2 s delay is about 60 ticks; the window leaves room for rounding and
    // for the tick that starts the clock.
    EXPECT_GE(stillTicks, 59);
    EXPECT_LE(stillTicks, 62);
    // The clock is back at zero as soon as the re-path is wanted, so the next wait is counted from
    // the start; the new path is held one tick later.
    EXPECT_EQ(Em().GetComponent<RepathIfStuck>(w.entity).SamePositionTime, 0.0f);
    Tick();
    ASSERT_NE(w.pathfinder->HeldPath(), nullptr);
    EXPECT_EQ(w.pathfinder->HeldPath()->RequestedStart(), stoppedAt);

    Em().SetComponent(w.entity, MoveSpeed{6.0f});
    EXPECT_TRUE(TickUntil([&] { return Reached(w); }));
}

// The first point lies on a mesh that the lot does not connect to; the second lies 190 m past the
// far edge, off both quads.
TEST_F(PathfindingTest, UnreachableDestinationHoldsStillWarnsOnceAndYieldsToANewOne) {
    const struct {
        const char* name;
        glm::vec3 destination;
    } cases[] = {
        {"on the island", {65, 0, 5}},
        {"off every mesh", {20, 0, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log::CaptureSink sink;
        const Walker w = MakeWalker(kStart);
        GoTo(w, c.destination);
        // Five seconds: two stuck re-paths happen on the way.
        for (int i = 0; i < 150; ++i)
            Tick();
        EXPECT_EQ(At(w), kStart);
        EXPECT_FALSE(Em().HasComponent<MoveToPoint>(w.entity));
        EXPECT_FALSE(Reached(w));
        EXPECT_TRUE(w.pathfinder->ShouldRepath());
        EXPECT_EQ(w.pathfinder->HeldPath(), nullptr);
        // Only records that name PathfinderBase are counted. The sink is new in each case, so one
        // warning here covers the first request and both re-paths.
        std::size_t warnings = 0;
        for (const log::Record& r : sink.Records())
            if (r.text.find("PathfinderBase::") != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, 1u);

        // GoTo would add the component, but the entity still carries PathDestination, so it is set
        // instead; 0.09 is the 0.3 m tolerance squared.
        Em().SetComponent(w.entity, PathDestination{kFarEnd, 0.09f});
        EXPECT_TRUE(TickUntil([&] { return Reached(w); }));
        scene->DestroyImmediate(*w.object);
    }
}

TEST_F(PathfindingTest, SameDestinationIsNotFollowedAgainWithinTheDelay) {
    const Walker w = MakeWalker(kStart);
    const glm::vec3 near{8, 0, 2};
    GoTo(w, near);
    ASSERT_TRUE(TickUntil([&] { return Reached(w); }));
    const float reachedAt = w.pathfinder->LastReachedTime();
    EXPECT_EQ(w.pathfinder->LastEndPointReached(), near);

    w.pathfinder->SetDestination(near);
    // Stops at the tick in which a request is waiting, so the time read next is the time of
    // asking. The limit of 60 ticks is 2 s, twice the delay.
    ASSERT_TRUE(TickUntil([&] { return Service().PendingCount() > 0; }, 60));
    // Asked only once the delay (1 s) had passed since the arrival.
    const auto now = static_cast<float>(engine::Time::TimeSinceStart());
    EXPECT_GE(now - reachedAt, 1.0f);
    EXPECT_LT(now - reachedAt, 1.0f + 2 * kDt);
}

TEST_F(PathfindingTest, DisablingHandsThePathBackAndManualPathfindersWaitForTheirCall) {
    const Walker w = MakeWalker(kStart);
    GoTo(w, kFarEnd);
    ASSERT_TRUE(TickUntil([&] { return w.pathfinder->HeldPath() != nullptr; }));
    const nav::Path* held = w.pathfinder->HeldPath();
    w.object->SetActive(false);
    EXPECT_FALSE(held->IsClaimedBy(w.pathfinder));
    EXPECT_EQ(w.pathfinder->HeldPath(), nullptr);
    EXPECT_TRUE(w.pathfinder->Waypoints().empty());
    EXPECT_FALSE(w.pathfinder->ShouldRepath());
    EXPECT_EQ(w.pathfinder->Destination(), glm::vec3(0.0f));

    // The manual walker is given a destination, but without InitializeEntity it gets no
    // RepathIfStuck and does not move.
    const Walker manual = MakeWalker(kStart, true);
    GoTo(manual, kFarEnd);
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_FALSE(Em().HasComponent<RepathIfStuck>(manual.entity));
    EXPECT_EQ(At(manual), kStart);
    manual.pathfinder->InitializeEntity();
    EXPECT_TRUE(TickUntil([&] { return Reached(manual); }));
}

// The entity is at the origin, so its squared distance to (3, 0, 4) is 9 + 16 = 25. A tolerance of
// exactly 25 still counts as arrived, and 24.99 does not. No pathfinder is involved: Position and
// PathDestination are enough to be tagged.
TEST_F(PathfindingTest, ArrivalIsWithinTheSquaredTolerance) {
    const struct {
        float toleranceSqr;
        bool tagged;
    } cases[] = {{30.0f, true}, {25.0f, true}, {24.99f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toleranceSqr);
        const ecs::Entity e = Em().CreateEntity(Em().CreateArchetype<Position, PathDestination>());
        Em().SetComponent(e, PathDestination{{3, 0, 4}, c.toleranceSqr});
        // Arrival is collected over four ticks because the tag comes and goes, and a single look
        // could miss it.
        bool seen = false;
        for (int i = 0; i < 4; ++i) {
            Tick();
            seen = seen || Em().HasComponent<PathDestinationReached_Tag>(e);
        }
        EXPECT_EQ(seen, c.tagged);
        Em().DestroyEntity(e);
    }
}

TEST_F(PathfindingTest, WaitOverGivesTheReturnPointAsDestinationOnlyToFreeEntities) {
    const MoveToOnDelayComplete returnPoint{{5, 0, 5}, 0.04f};
    const struct {
        const char* name;
        std::function<void(ecs::Entity)> extra;
        bool tagged;  // carries TimeDelayComplete_Tag
        bool sent;
    } cases[] = {
        {"waiting is over", [](ecs::Entity) {}, true, true},
        {"still waiting", [](ecs::Entity) {}, false, false},
        {"drives to its road block",
         [this](ecs::Entity e) { Em().AddComponent<Movement::MoveUntilRoadBlock>(e); }, true,
         false},
        {"is a spawner",
         [this](ecs::Entity e) { Em().AddComponent(e, Spawning::SpawnerSettings{}); }, true, false},
        {"has a destination",
         [this](ecs::Entity e) {
             Em().AddComponent(e, PathDestination{{9, 0, 9}, 1.0f});
         },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ecs::Entity e =
            Em().CreateEntity(Em().CreateArchetype<Position, MoveToOnDelayComplete>());
        // Far from both (5, 0, 5) and (9, 0, 9), so no arrival can tag the entity during the two
        // ticks.
        Em().SetComponent(e, Position{{40, 0, 40}});
        Em().SetComponent(e, returnPoint);
        if (c.tagged) Em().AddComponent<Timing::TimeDelayComplete_Tag>(e);
        c.extra(e);
        const bool hadDestination = Em().HasComponent<PathDestination>(e);
        Tick();
        // Recorded into the next-frame buffer: nothing has changed yet.
        EXPECT_EQ(Em().HasComponent<PathDestination>(e), hadDestination);
        EXPECT_TRUE(Em().HasComponent<MoveToOnDelayComplete>(e));
        Tick();
        // Being sent uses up both the return point and the wait tag; otherwise the return point
        // stays on the entity.
        EXPECT_EQ(Em().HasComponent<MoveToOnDelayComplete>(e), !c.sent);
        if (c.sent) {
            ASSERT_TRUE(Em().HasComponent<PathDestination>(e));
            EXPECT_EQ(Em().GetComponent<PathDestination>(e).Destination, returnPoint.Position);
            EXPECT_EQ(Em().GetComponent<PathDestination>(e).ToleranceSqr, 0.04f);
            EXPECT_FALSE(Em().HasComponent<Timing::TimeDelayComplete_Tag>(e));
        } else if (hadDestination) {
            // The destination already there wins: still (9, 0, 9), not the return point (5, 0, 5).
            EXPECT_EQ(Em().GetComponent<PathDestination>(e).Destination, glm::vec3(9, 0, 9));
        } else {
            EXPECT_FALSE(Em().HasComponent<PathDestination>(e));
        }
        Em().DestroyEntity(e);
    }
}

TEST_F(PathfindingTest, AuthoredFieldsAreReadAndBadOnesRefused) {
    scene::ComponentRegistry registry;
    registry.Register<EntityPathfinder>("EntityPathfinder");
    scene::Scene authored(registry);
    const auto good = scene::Template::FromText(R"({
  "name": "visitor",
  "components": [{"type": "EntityPathfinder", "fields": {
    "delayBeforeRepathToSamePoint": 0.5, "radius": 0.8, "graphName": "walker",
    "initializeManually": true, "stuckRepathDelay": 3, "targetTransform": "Body"}}],
  "children": [{"name": "Body", "position": [1, 0, 0]}]
})",
                                                "visitor");
    auto& visitor = authored.Instantiate(*good);
    const auto* pathfinder = visitor.GetComponent<EntityPathfinder>();
    ASSERT_NE(pathfinder, nullptr);
    EXPECT_FLOAT_EQ(pathfinder->DelayBeforeRepathToSamePoint(), 0.5f);
    EXPECT_FLOAT_EQ(pathfinder->Radius(), 0.8f);
    EXPECT_TRUE(pathfinder->InitializeManually());
    EXPECT_FLOAT_EQ(pathfinder->StuckRepathDelay(), 3.0f);
    // The visitor stands at the origin and Body is 1 m along x, so this shows that the position is
    // taken from targetTransform and not from the visitor itself.
    EXPECT_EQ(pathfinder->Position(), glm::vec3(1, 0, 0));

    const auto bad = scene::Template::FromText(
        R"({"name": "bad", "components": [{"type": "EntityPathfinder", "fields": {"radius": -1}}]})",
        "bad");
    // The template text is read outside this check, so the negative radius has to be refused when
    // the template is instantiated.
    EXPECT_THROW(authored.Instantiate(*bad), scene::TemplateError);
}

// ---- the level graph loader ----

class GraphLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        ASSERT_TRUE(BakedLot().Ok()) << BakedLot().error;
        Navigation::Service().RemoveAllGraphs();
        Content::MemorySource source = Content::Testing::SmallContent();
        source.Set("records/levels.json", R"({
  "levelList": ["level_a", "level_bare", "level_broken"],
  "levels": [
    {"id": "level_a", "map": "map_a", "buildingTable": "shops", "maxCarSpawnTier": 2},
    {"id": "level_bare", "map": "map_bare", "buildingTable": "shops", "maxCarSpawnTier": 2},
    {"id": "level_broken", "map": "map_broken", "buildingTable": "shops", "maxCarSpawnTier": 2}
  ]
})");
        source.Set("records/maps.json", R"({"maps": [
  {"id": "map_a", "pathfindingGraph": "nav/a.bin"},
  {"id": "map_bare"},
  {"id": "map_broken", "pathfindingGraph": "nav/broken.bin"}
]})");
        const auto& bytes = BakedLot().bytes;
        source.Set("nav/a.bin", std::string(bytes.begin(), bytes.end()));
        // Only the first 40 bytes are kept, so the file is present but cannot be read as a graph.
        source.Set("nav/broken.bin", std::string(bytes.begin(), bytes.begin() + 40));
        content = Content::ContentLoader::Load(source);
        ASSERT_TRUE(content.Ok()) << content.Report.Lines().front();
        loader = &scene.CreateObject("Pathfinding").AddComponent<GraphLoader>();
    }
    // The service outlives the fixture, so graphs left here would reach the next test.
    void TearDown() override { Navigation::Service().RemoveAllGraphs(); }

    const Levels::LevelData* Level(const char* id) const {
        return content.Records->Find<Levels::LevelData>(id);
    }

    // Members are destroyed in reverse order, so the scene and its loader go before the records
    // that the signal handed out.
    Content::LoadResult content;
    scene::Scene scene;
    GraphLoader* loader = nullptr;
};

TEST_F(GraphLoaderTest, EachGeneratedLevelReplacesTheGraphsOfThePreviousOne) {
    nav::PathService& service = Navigation::Service();
    std::vector<nav::GraphId> leftOver;
    ASSERT_TRUE(service.AddGraphs(BakedLot().bytes, "left over", leftOver).Ok());

    SignalsFramework::Hub::GenerateLevel.OnNext(Level("level_a"));
    const std::vector<nav::GraphId> first = service.Graphs();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(service.FindGraph(leftOver.front()), nullptr);
    EXPECT_EQ(loader->LoadedGraphs(), first);
    EXPECT_EQ(service.FindGraph(first.front())->Name(), "walker");

    // The same level again is still a reload: the count stays at 1, but the old id finds nothing
    // and the new graph has another id.
    SignalsFramework::Hub::GenerateLevel.OnNext(Level("level_a"));
    ASSERT_EQ(service.GraphCount(), 1u);
    EXPECT_EQ(service.FindGraph(first.front()), nullptr);
    EXPECT_NE(service.Graphs().front(), first.front());
}

TEST_F(GraphLoaderTest, MapWithoutAGoodGraphLeavesNoGraphAndSaysSo) {
    nav::PathService& service = Navigation::Service();
    const struct {
        const char* level;
        log::Level level_;
        const char* mentions;
    } cases[] = {
        {"level_bare", log::Level::Warning, "level_bare"},
        {"level_broken", log::Level::Error, "nav/broken.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // A good graph is loaded first, so a count of 0 afterwards means that it was removed. The
        // sink comes after it and so catches only the second signal.
        SignalsFramework::Hub::GenerateLevel.OnNext(Level("level_a"));
        ASSERT_EQ(service.GraphCount(), 1u);
        log::CaptureSink sink;
        SignalsFramework::Hub::GenerateLevel.OnNext(Level(c.level));
        EXPECT_EQ(service.GraphCount(), 0u);
        // A map without a graph is a warning that names the level; a graph that cannot be read is
        // an error that names its path.
        EXPECT_TRUE(sink.Contains(c.level_, c.mentions));
    }
}

TEST_F(GraphLoaderTest, DestroyedLoaderNoLongerListens) {
    // SetUp left the service empty, so a count of 0 shows that the signal reached no loader.
    scene.DestroyImmediate(loader->Object());
    SignalsFramework::Hub::GenerateLevel.OnNext(Level("level_a"));
    EXPECT_EQ(Navigation::Service().GraphCount(), 0u);
}

}  // namespace lotmerge::economytest
