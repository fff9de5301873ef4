/*
 * Checks how visitors come out of parked cars and where they then walk. VisitorWorld runs the
 * spawning, steering, reward and decommission systems over in-memory content, so one test can
 * follow a reward from a car to its visitor and another can follow a visitor until it is retired.
 * DestinationWorld runs the steering system alone on hand-made entities, which makes distances and
 * ties exact. Neither world follows paths: tests add the reached tag themselves, and steering
 * results are read from PathDestination and MoveToBuildingSpot after a tick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/SystemsWorld.h"
#include "content/level/VisitorDespawnPoint.h"
#include "economy/BuildingSpot.h"
#include "economy/Visitor.h"
#include "economy/VisitorSpawningSystem.h"
#include "flow/ConditionsWorld.h"
#include "frame/Components.h"

namespace lotmerge::economytest {
namespace {

using AI::PathDestination;
using HybridTransformations::Position;
using Movement::MoveToBuildingSpot;

// The traffic content with visitors: two kinds, a visitor template, and a car template that
// lets its visitor out 1.5 units to either side.
Content::MemorySource VisitorContent() {
    Content::MemorySource source = traffictest::TrafficContent();
    std::string game = source.Read("settings/game.json").value_or("{}");
    // Swaps the first brace for a brace plus the new setting, so the traffic content's other game
    // settings stay as they are.
    game.replace(game.find('{'), 1, R"({"visitorTemplate": "visitor",)");
    source.Set("settings/game.json", std::move(game));
    // Minimum and maximum speed are equal for each kind, so a visitor's speed can be compared
    // exactly even though its kind is not fixed by the test. The tolerance of 0.5 reappears
    // squared, as 0.25, in the visitor's PathDestination.
    source.Set("records/visitors.json", R"({"visitors": [
  {"id": "walker", "moveSpeedMin": 1, "moveSpeedMax": 1, "endPointTolerance": 0.5},
  {"id": "runner", "moveSpeedMin": 3, "moveSpeedMax": 3, "endPointTolerance": 0.5}
]})");
    source.Set("templates/visitor.json", R"({"name": "visitor", "components": [
  {"type": "Visitor", "fields": {"visitorKinds": ["walker", "runner"], "looks": ["A", "B"]}},
  {"type": "EntityBehaviour", "fields": {"components": [
     "HybridTransformations.Position", "HybridTransformations.Rotation",
     "Movement.MoveSpeed", "Movement.RotationSpeed"]}}
], "children": [{"name": "A"}, {"name": "B"}]})");
    // The two spawn points lie at x -1.5 and 1.5 of the car, so a test can accept either side by
    // checking the absolute offset.
    source.Set("templates/car.json", R"({"name": "car", "layer": 7, "components": [
  {"type": "Car", "fields": {"modelRoot": "ModelRoot"}},
  {"type": "MergeTarget"},
  {"type": "VisitorSpawner", "fields": {"visitorSpawnPoints": ["Left", "Right"]}},
  {"type": "BoxCollider", "fields": {"size": [1, 1, 2], "center": [0, 0.5, 0]}},
  {"type": "EntityBehaviour", "fields": {"components": [
     "HybridTransformations.Position", "HybridTransformations.Rotation",
     "Merging.DataId", "Merging.MergeData"]}}
], "children": [{"name": "ModelRoot"}, {"name": "Left", "position": [-1.5, 0, 0]},
                {"name": "Right", "position": [1.5, 0, 0]}]})");
    return source;
}

class VisitorWorld : public flowtest::ConditionsWorld {
public:
    VisitorWorld()
        : ConditionsWorld(
              {"HybridTransformations.TransformContainer", "GM.GameManagementSystem",
               "GM.CleanupSystem", "Spawning.DecommissionSystem", "Rewards.RewardDetectionSystem",
               "Visitors.VisitorSpawningSystem", "Visitors.BuildingSpotDestinationSystem"},
              VisitorContent()) {}

    // A car that has just reached its spot, as parking and path finding leave it.
    ecs::Entity ArrivedCar(glm::vec3 at, std::int32_t reward) {
        // The car has to be ticked before components are added to its entity. Its reward starts as
        // already allocated, so a visitor with an unallocated one shows that the flag was reset
        // and not copied along.
        const ecs::Entity car = StandingCar("car_a", at).Entity();
        Tick();  // its entity comes alive
        Em().AddComponent<Visitors::SpawnVisitorOnPathReached>(car);
        Em().AddComponent<AI::PathDestinationReached_Tag>(car);
        Em().AddComponent(car, Rewards::RewardData{true, reward});
        return car;
    }
    // Finds visitors by their managed component. The order of the result is not something to rely
    // on, which is why the tests sort or look at a single visitor.
    std::vector<ecs::Entity> Visitors() {
        return Em()
            .CreateEntityQuery(ecs::QueryDesc().All<ecs::Managed<Visitors::Visitor>>())
            .ToEntityArray();
    }
};

// Uses different rewards, 5 and 12, so that each visitor can be matched to the car it came from.
TEST(VisitorsTest, EachCarThatParksLetsOutOneVisitorCarryingItsRewardUnpaid) {
    VisitorWorld w;
    const ecs::Entity first = w.ArrivedCar({0, 0, 0}, 5);
    const ecs::Entity second = w.ArrivedCar({10, 0, 0}, 12);
    w.Ticks(3);
    // The request component is gone after spawning; if it stayed, the car would still be asking
    // for a visitor on later ticks.
    EXPECT_FALSE(w.Em().HasComponent<Visitors::SpawnVisitorOnPathReached>(first));
    EXPECT_FALSE(w.Em().HasComponent<Visitors::SpawnVisitorOnPathReached>(second));
    const std::vector<ecs::Entity> visitors = w.Visitors();
    ASSERT_EQ(visitors.size(), 2u);
    std::vector<std::int32_t> values;
    for (const ecs::Entity v : visitors) {
        const auto& reward = w.Em().GetComponent<Rewards::RewardData>(v);
        EXPECT_FALSE(reward.AlreadyAllocated);
        values.push_back(reward.Value);
        EXPECT_TRUE(w.Em().HasComponent<Spawning::DecommissionOnPathReached>(v));
        EXPECT_FLOAT_EQ(w.Em().GetComponent<PathDestination>(v).ToleranceSqr, 0.25f);
        // At one of its car's two spawn points.
        const glm::vec3 p = w.PositionOf(v);
        // The reward tells the car: 5 belongs to the one at x 0, 12 to the one at x 10. A visitor
        // carrying 12 must therefore stand at x 8.5 or 11.5.
        const float carX = reward.Value == 5 ? 0.0f : 10.0f;
        EXPECT_FLOAT_EQ(std::abs(p.x - carX), 1.5f);
        // Its speed is its kind's.
        const Visitors::Visitor* visitor = w.Em().GetManagedComponent<Visitors::Visitor>(v);
        EXPECT_EQ(w.Em().GetComponent<Movement::MoveSpeed>(v).Value,
                  visitor->Data()->MoveSpeedMin());
    }
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::int32_t>{5, 12}));
    EXPECT_EQ(w.System<Visitors::VisitorSpawningSystem>().VisitorsSpawnedInRun(), 2);
}

TEST(VisitorsTest, AVisitorWithNoBuildingLeavesByTheNearestExitWithoutPaying) {
    VisitorWorld w;
    w.AnnounceLevel(22, 16);
    w.SpotAt({0, 0, -40}, 1);
    w.Tick();
    w.Start();
    // The car stands at x 4, so its visitor starts at 2.5 or 5.5. The exit at 20 is then 17.5 or
    // 14.5 away and the one at -20 is 22.5 or 25.5 away, so the expected exit is the same
    // whichever side is used.
    for (const glm::vec3 at : {glm::vec3(-20, 0, 0), glm::vec3(20, 0, 0)}) {
        const ecs::Entity exit = w.Em().CreateEntity();
        w.Em().AddManagedComponent<Levels::VisitorDespawnPoint>(exit, nullptr);
        w.Em().AddComponent(exit, Position{at});
    }
    w.ArrivedCar({4, 0, 0}, 5);
    w.Ticks(3);
    const std::vector<ecs::Entity> visitors = w.Visitors();
    ASSERT_EQ(visitors.size(), 1u);
    const ecs::Entity visitor = visitors.front();
    EXPECT_EQ(w.Em().GetComponent<PathDestination>(visitor).Destination, glm::vec3(20, 0, 0));
    // Without this component the visitor is no longer bound for a building, so reaching the exit
    // does not count as reaching an entrance and pays nothing.
    EXPECT_FALSE(w.Em().HasComponent<MoveToBuildingSpot>(visitor));
    // It arrives (path following is not part of this world): retired, nothing paid.
    w.Em().AddComponent<AI::PathDestinationReached_Tag>(visitor);
    w.Ticks(2);
    EXPECT_TRUE(w.Visitors().empty());
    EXPECT_FALSE(w.Em().Exists(visitor));
    EXPECT_TRUE(w.rewards.empty());
}

// Steering alone, on bare entities: built spots, exits and visitors on their way.
class DestinationWorld {
public:
    DestinationWorld() : w({"Visitors.BuildingSpotDestinationSystem"}) {}

    // Stands in for a spot with a building on it. Occupied is what makes it count as built: a test
    // removes that component to take the building away. The managed component is null because only
    // its presence on the entity is needed here.
    ecs::Entity BuiltSpot(glm::vec3 entrance) {
        const ecs::Entity spot = w.Em().CreateEntity();
        w.Em().AddManagedComponent<Buildings::BuildingSpot>(spot, nullptr);
        w.Em().AddComponent(spot, Parking::Occupied{w.Em().CreateEntity()});
        w.Em().AddComponent(spot, Buildings::BuildingEntranceData{entrance});
        return spot;
    }
    void Exit(glm::vec3 at) {
        const ecs::Entity exit = w.Em().CreateEntity();
        w.Em().AddManagedComponent<Levels::VisitorDespawnPoint>(exit, nullptr);
        w.Em().AddComponent(exit, Position{at});
    }
    // The destination starts at the origin, so a visitor that no rule steers still shows the
    // origin afterwards. MoveToBuildingSpot starts without a target and marks the visitor as one
    // to steer.
    ecs::Entity WalkingVisitor(glm::vec3 at) {
        const ecs::Entity v = w.Em().CreateEntity();
        w.Em().AddComponent(v, Position{at});
        w.Em().AddComponent(v, MoveToBuildingSpot{});
        w.Em().AddComponent(v, PathDestination{glm::vec3(0.0f), 0.01f});
        return v;
    }
    // A day is running as long as some entity carries GameRunning; a fresh entity is enough.
    void StartDay() { w.Em().AddComponent<GM::GameRunning>(w.Em().CreateEntity()); }
    void Tick() { w.Tick(0.1f); }
    glm::vec3 DestinationOf(ecs::Entity v) {
        return w.Em().GetComponent<PathDestination>(v).Destination;
    }
    ecs::Entity TargetOf(ecs::Entity v) {
        return w.Em().GetComponent<MoveToBuildingSpot>(v).SpotEntity;
    }

    testing::SystemsWorld w;
};

// The first visitor is 2 units from the west entrance and 8 from the east one. The second is 5
// from both, and the spot created later wins, so the order of the BuiltSpot calls matters to this
// test.
TEST(DestinationTest, AVisitorWalksToTheNearestEntranceAndTheLaterOfEqualOnes) {
    DestinationWorld d;
    d.StartDay();
    const ecs::Entity west = d.BuiltSpot({-5, 0, 0});
    const ecs::Entity east = d.BuiltSpot({5, 0, 0});
    d.BuiltSpot({0, 0, 30});
    const ecs::Entity nearWest = d.WalkingVisitor({-3, 0, 0});
    const ecs::Entity between = d.WalkingVisitor({0, 0, 0});  // as far from west as from east
    d.Tick();
    EXPECT_EQ(d.TargetOf(nearWest), west);
    EXPECT_EQ(d.DestinationOf(nearWest), glm::vec3(-5, 0, 0));
    EXPECT_EQ(d.TargetOf(between), east);

    // Its building goes (merged away, swapped): the next tick it turns to the nearest left.
    d.w.Em().RemoveComponent<Parking::Occupied>(west);
    d.Tick();
    EXPECT_EQ(d.TargetOf(nearWest), east);
    EXPECT_EQ(d.DestinationOf(nearWest), glm::vec3(5, 0, 0));
}

TEST(DestinationTest, WithoutADayOrABuildingVisitorsHeadForTheNearestExit) {
    struct Case {
        const char* name;
        bool running, building, exits;
        glm::vec3 destination;
    };
    // The visitor starts at (-2, 0, 2): about 6.3 units from the building, 8.2 from the near exit
    // and 32 from the far one. With the day over it still goes to the exit although the building
    // is nearer, so the day decides before distance does.
    const std::vector<Case> cases = {
        {"a building and a day: walk to it", true, true, true, {0, 0, 8}},
        {"the day is over", false, true, true, {-10, 0, 0}},
        {"no building stands", true, false, true, {-10, 0, 0}},
        {"no exit either", true, false, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DestinationWorld d;
        if (c.running) d.StartDay();
        if (c.building) d.BuiltSpot({0, 0, 8});
        if (c.exits) {
            d.Exit({-10, 0, 0});
            d.Exit({30, 0, 0});
        }
        const ecs::Entity v = d.WalkingVisitor({-2, 0, 2});
        d.Tick();
        EXPECT_EQ(d.DestinationOf(v), c.destination);
        d.Tick();  // the removal lands at the next-frame playback
        const bool steered = c.running && c.building;
        // The component survives only when there is both a day and a building. It is dropped even
        // in the case without an exit, where the destination stays at its starting value.
        EXPECT_EQ(d.w.Em().HasComponent<MoveToBuildingSpot>(v), steered);
    }
}

}  // namespace
}  // namespace lotmerge::economytest
