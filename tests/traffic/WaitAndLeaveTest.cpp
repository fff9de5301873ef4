#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "traffic/TrafficWorld.h"

namespace lotmerge::traffictest {

namespace {

// Stands in for path following: an entity with a destination drives straight at it.
class StraightFollowerSystem final : public ecs::SystemBase {
protected:
    void OnCreate() override {
        _query = GetEntityQuery(ecs::QueryDesc().All<AI::PathDestination>());
    }
    void OnUpdate() override {
        auto& em = EntityManager();
        for (ecs::Entity e : _query.ToEntityArray())
            em.AddComponent(
                e, Movement::MoveToPoint{em.GetComponent<AI::PathDestination>(e).Destination});
    }

private:
    ecs::EntityQuery _query;
};

std::vector<std::string> WithPathFinding() {
    std::vector<std::string> systems = TrafficSystems();
    systems.push_back("AI.UpdateDestinationSystem");
    return systems;
}

}  // namespace

// One car, a line of one, a wait of 1 s and no parking spot: the car stops at the road block,
// waits, gives up, drives to its line's return point and is retired; its slot frees up two
// ticks after that.
TEST(WaitAndLeaveTest, CarThatWaitedTooLongLeavesForItsReturnPointAndIsRetired) {
    TrafficWorld w(WithPathFinding(), {ecs::MakeSystemTypeInfo<StraightFollowerSystem>()});
    w.UseSpawnPool({"car_a"});
    Spawning::CarSpawner& spawner = w.Spawner();
    w.RoadBlockAt({0, 0, 10});
    w.GenerateLevel("level_leave");
    w.StartGame();
    auto& em = w.Em();
    const ecs::Entity line = spawner.CarLine();
    ecs::Entity car;
    for (int i = 0; i < 40 && car.IsNull(); ++i) {
        w.Tick();
        const auto cars = w.CarsInLine();
        if (!cars.empty() && !em.HasComponent<Movement::MoveUntilRoadBlock>(cars[0])) car = cars[0];
    }
    ASSERT_FALSE(car.IsNull()) << "the car never reached the road block";
    // Frame 0: stopped before anything moved, with its request.
    const glm::vec3 stoppedAt = w.PositionOf(car);
    EXPECT_TRUE(em.HasComponent<Timing::InsertWaitDelay_Tag>(car));
    w.Tick();  // frame 1: the wait starts from this tick's time
    EXPECT_EQ(w.PositionOf(car), stoppedAt);
    ASSERT_TRUE(em.HasComponent<Timing::TimeDelay>(car));
    EXPECT_EQ(em.GetComponent<Timing::TimeDelay>(car).NextActionTime, w.Elapsed() + 1.0);

    // "D" waiting, "T" just completed, "P" on its way back, "-" retired (entity gone).
    std::vector<std::string> states;
    std::vector<int> lineCounts;
    for (int i = 0; i < 200 && (states.empty() || states.back() != "-"); ++i) {
        w.Tick();
        lineCounts.push_back(em.GetComponent<Spawning::QuantityPerLine>(line).Current);
        if (!em.Exists(car) || !em.HasComponent<HybridTransformations::Position>(car))
            states.push_back("-");
        else if (em.HasComponent<AI::PathDestination>(car))
            states.push_back("P");
        else if (em.HasComponent<Timing::TimeDelayComplete_Tag>(car))
            states.push_back("T");
        else if (em.HasComponent<Timing::TimeDelay>(car))
            states.push_back("D");
        else
            states.push_back("?");
    }
    // 1 s is 8 ticks: the timer completes in the 8th tick after frame 1, the tag lands in the
    // 9th, the destination at the start of the 10th.
    ASSERT_GE(states.size(), 11u);
    std::string head;
    for (std::size_t i = 0; i < 10; ++i)
        head += states[i];
    EXPECT_EQ(head, "DDDDDDDDTP");
    EXPECT_EQ(states.back(), "-");
    // The way back stays on the line: until retirement the car keeps its slot.
    const std::size_t gone = states.size() - 1;
    for (std::size_t i = 0; i < gone; ++i)
        EXPECT_EQ(lineCounts[i], 1) << i;
    EXPECT_EQ(lineCounts[gone], 1);  // the remainder still counts
    w.Tick();
    EXPECT_EQ(em.GetComponent<Spawning::QuantityPerLine>(line).Current, 0);
    EXPECT_FALSE(em.Exists(car));
}

}  // namespace lotmerge::traffictest
