#include <gtest/gtest.h>

#include <vector>

#include "interaction/MergeTarget.h"
#include "support/pooling/GenericPool.h"
#include "traffic/TrafficWorld.h"

namespace lotmerge::traffictest {

using AI::PathDestination;
using AI::PathDestinationReached_Tag;
using Spawning::CarLineReference;
using Spawning::QuantityPerLine;

class RetirementTest : public ::testing::Test {
protected:
    ecs::Entity Line(bool withGameOverPoint = true) {
        const ecs::Entity line = w.Em().CreateEntity();
        w.Em().AddComponent(line, QuantityPerLine{0, 3});
        if (withGameOverPoint)
            w.Em().AddComponent(line, Cars::GameOverReturnPoint{{40, 0, 0}, 0.25f});
        return line;
    }
    // A car in line on `line`, driving.
    Cars::Car& CarOn(ecs::Entity line, glm::vec3 at = glm::vec3(0.0f)) {
        Cars::Car& car = w.StandingCar("car_a", at);
        auto& em = w.Em();
        em.AddComponent(car.Entity(), CarLineReference{line});
        em.AddComponent(car.Entity(), Movement::MoveSpeed{4.0f});
        return car;
    }
    int Count(ecs::Entity line) { return w.Em().GetComponent<QuantityPerLine>(line).Current; }
    std::size_t AvailableCars() {
        const auto* pool = Pooling::PoolingExt::GenericPoolerInstance()->FindPool(
            w.Records().GameSettings().CarTemplate().Asset.get());
        return pool ? pool->AvailableElementsCount() : 0;
    }

    TrafficWorld w{{"HybridTransformations.TransformContainer", "Cars.IdleCarsSystem",
                    "Cars.CarReturnSystem", "GM.GameManagementSystem",
                    "Spawning.DecommissionSystem"}};
};

TEST_F(RetirementTest, CarAtItsReturnPointIsRetiredAndItsSlotFreedTwoTicksLater) {
    const ecs::Entity line = Line();
    w.StartGame();  // no recall of cars in line while the day runs
    Cars::Car& car = CarOn(line);
    Cars::Car& parking = CarOn(line, {5, 0, 0});
    w.Em().AddComponent<Movement::MoveToParkingSpot>(parking.Entity());
    w.Tick();
    EXPECT_EQ(Count(line), 2);
    const ecs::Entity e = car.Entity();
    w.Em().AddComponent<PathDestinationReached_Tag>(e);
    w.Em().AddComponent<PathDestinationReached_Tag>(parking.Entity());

    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        w.Tick();
        counts.push_back(Count(line));
        if (i == 0) {
            // Retired in this tick: back in its pool; its entity goes at the next playback.
            EXPECT_FALSE(car.IsCommissioned());
            EXPECT_EQ(AvailableCars(), 1u);
            EXPECT_TRUE(w.Em().Exists(e));
        }
    }
    // The entity goes at the next tick's begin-frame playback, leaving only its line mark,
    // which goes at the playback after that: the count drops in the second tick after.
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 1}));
    EXPECT_FALSE(w.Em().Exists(e));
    // The car that reached its parking spot stays.
    EXPECT_TRUE(parking.IsCommissioned());
}

TEST_F(RetirementTest, AHeldCarGivesUpItsSlotWhileHeld) {
    const ecs::Entity line = Line();
    w.StartGame();
    Cars::Car& car = CarOn(line);
    w.Em().AddComponent<Movement::MoveToParkingSpot>(car.Entity());
    w.Tick();
    EXPECT_EQ(Count(line), 1);
    w.Em().AddComponent<Merging::Selected>(car.Entity());
    w.Ticks(2);
    EXPECT_EQ(Count(line), 0);
    EXPECT_FALSE(w.Em().HasComponent<CarLineReference>(car.Entity()));
    EXPECT_TRUE(car.IsCommissioned());
}

TEST_F(RetirementTest, MergedAwayCarFreesItsSpotWhenItsEntityGoes) {
    Parking::ParkingSpot& spot = w.SpotAt({0, 0, 10}, 3);
    Cars::Car& car = w.StandingCar("car_a", {0, 0, 10});
    auto& em = w.Em();
    const ecs::Entity e = car.Entity();
    em.AddComponent(e, Parking::Occupies{spot.Entity()});
    em.AddComponent(spot.Entity(), Parking::Occupied{e});
    w.Tick();
    em.AddComponent<Spawning::ShouldDecommission>(e);
    w.Tick();  // retired now
    EXPECT_FALSE(car.IsCommissioned());
    EXPECT_TRUE(em.Exists(e));
    EXPECT_TRUE(em.HasComponent<Parking::Occupied>(spot.Entity()));
    w.Tick();  // both at the start of this tick
    EXPECT_FALSE(em.Exists(e));
    EXPECT_FALSE(em.HasComponent<Parking::Occupied>(spot.Entity()));
    EXPECT_EQ(car.Model(), nullptr);  // the model went back to its pool too
}

TEST_F(RetirementTest, WhenTheDayEndsOnlyCarsStillMovingInLineDriveToTheGameOverPoint) {
    auto& em = w.Em();
    const ecs::Entity line = Line();
    const ecs::Entity lineWithoutPoint = Line(false);
    w.StartGame();

    struct Case {
        const char* name;
        ecs::Entity car;
        bool recalled;
    };
    std::vector<Case> cases;
    const ecs::Entity inLine = CarOn(line).Entity();
    em.AddComponent<Movement::MoveUntilRoadBlock>(inLine);
    em.AddComponent(inLine, Timing::CarWaitDelay{3.0f});
    em.AddComponent(inLine, Timing::TimeDelay{99.0});
    em.AddComponent(inLine, Movement::MoveToOnDelayComplete{{-20, 0, 0}, 0.01f});
    cases.push_back({"waiting in line", inLine, true});
    const ecs::Entity toSpot = CarOn(line, {2, 0, 0}).Entity();
    em.AddComponent<Movement::MoveToParkingSpot>(toSpot);
    cases.push_back({"on its way to a spot", toSpot, false});
    const ecs::Entity leaving = CarOn(line, {4, 0, 0}).Entity();
    em.AddComponent(leaving, PathDestination{{-20, 0, 0}, 0.01f});
    cases.push_back({"already heading to its return point", leaving, false});
    const ecs::Entity noPoint = CarOn(lineWithoutPoint, {6, 0, 0}).Entity();
    cases.push_back({"on a line without a game-over point", noPoint, false});
    w.Ticks(2);
    for (const Case& c : cases) {
        if (c.car == leaving) continue;
        EXPECT_FALSE(em.HasComponent<PathDestination>(c.car)) << c.name << ": while running";
    }

    // The day ends in the tick a car parks: parking strips MoveSpeed at once, the line mark
    // follows a tick or two later.
    const ecs::Entity parked = w.StandingCar("car_a", {8, 0, 0}).Entity();
    em.AddComponent(parked, CarLineReference{line});
    cases.push_back({"just parked", parked, false});
    // A car destroyed in that tick lives on with only its line mark until it is removed.
    const ecs::Entity remainder = em.CreateEntity();
    em.AddComponent(remainder, CarLineReference{line});
    em.AddComponent(remainder, Movement::MoveSpeed{4.0f});
    em.DestroyEntity(remainder);
    ASSERT_TRUE(em.Exists(remainder));
    cases.push_back({"remainder of a destroyed car", remainder, false});
    w.StopGame();
    w.Tick();
    ASSERT_TRUE(em.Exists(remainder));  // its line mark goes at the next playback
    for (const Case& c : cases) {
        if (c.car == leaving) continue;
        EXPECT_EQ(em.HasComponent<PathDestination>(c.car), c.recalled) << c.name;
    }
    const auto& destination = em.GetComponent<PathDestination>(inLine);
    EXPECT_EQ(destination.Destination, glm::vec3(40, 0, 0));
    EXPECT_EQ(destination.ToleranceSqr, 0.25f);
    EXPECT_EQ(em.GetComponent<Movement::MoveToPoint>(inLine).Value, glm::vec3(40, 0, 0));
    EXPECT_FALSE(em.HasComponent<Movement::MoveUntilRoadBlock>(inLine));
    EXPECT_FALSE(em.HasComponent<Timing::CarWaitDelay>(inLine));
    EXPECT_FALSE(em.HasComponent<Timing::TimeDelay>(inLine));
    EXPECT_FALSE(em.HasComponent<Movement::MoveToOnDelayComplete>(inLine));
    EXPECT_EQ(em.GetComponent<PathDestination>(leaving).Destination, glm::vec3(-20, 0, 0));

    // The remainder got nothing, so losing its line mark lets it go for good.
    w.Ticks(2);
    EXPECT_FALSE(em.Exists(remainder));
}

}  // namespace lotmerge::traffictest
