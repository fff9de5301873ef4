/*
 * Checks how waiting cars are sent to free parking spots and how cars on the way there come to
 * rest. Tests build the state by hand, tick the world and read the components back. Changes the
 * systems record land one tick later, so a send needs two ticks: one to choose the spot, one to
 * play the result back. A sent car and its spot point at each other through Occupies and Occupied,
 * and the latter takes the spot out of the free ones.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "interaction/MergeTarget.h"
#include "traffic/TrafficWorld.h"

namespace lotmerge::traffictest {

using HybridTransformations::Position;
using HybridTransformations::Rotation;
using Parking::Occupied;
using Parking::Occupies;
using Timing::CarWaitDelay;
using Timing::TimeDelay;

class ParkingTest : public ::testing::Test {
protected:
    // A car waiting at the road block, as the timers leave it.
    ecs::Entity WaitingCar() {
        // A bare entity with no car object is enough for these tests. The two speeds differ so
        // that a test can tell that 4.0 was replaced by 1.5. TimeDelay holds an end time, not a
        // duration, hence the elapsed time is added.
        auto& em = w.Em();
        const ecs::Entity car = em.CreateEntity();
        em.AddComponent(car, CarWaitDelay{5.0f});
        em.AddComponent(car, TimeDelay{w.Elapsed() + 5.0});
        em.AddComponent(car, Movement::MoveSpeed{4.0f});
        em.AddComponent(car, Movement::ParkingMoveSpeed{1.5f});
        return car;
    }
    std::vector<ecs::Entity> FreeSpotsInQueryOrder() {
        // The order matters, not just the contents: the first test uses a drawn index on this
        // list, so the filter has to yield the spots in the order the draw sees them.
        return w.Em()
            .CreateEntityQuery(ecs::QueryDesc()
                                   .ReadOnly<ecs::Managed<Parking::ParkingSpot>, Position>()
                                   .None<Occupied>())
            .ToEntityArray();
    }
    // Turns true only at the playback, one tick after the spot was chosen.
    bool Sent(ecs::Entity car) { return w.Em().HasComponent<Occupies>(car); }

    // The world is built with just these three systems, so nothing drives the cars: positions and
    // arrival tags stay as a test sets them.
    TrafficWorld w{{"HybridTransformations.TransformContainer", "Parking.ParkingSystem",
                    "ParkingSpots.StopAtParkingSpotSystem"}};
};

TEST_F(ParkingTest, OneWaitingCarATickGoesToARandomFreeSpot) {
    for (int i = 0; i < 5; ++i)
        w.SpotAt({static_cast<float>(i) * 3.0f, 0, 20}, 100 + i);
    w.Tick();  // the spots' poses and ids land
    const ecs::Entity first = WaitingCar();
    const ecs::Entity second = WaitingCar();
    // Neither a car still driving along its line nor a spawner (which waits on the same
    // timer components) is sent.
    const ecs::Entity inLine = WaitingCar();
    w.Em().AddComponent<Movement::MoveUntilRoadBlock>(inLine);
    const ecs::Entity spawner = WaitingCar();
    w.Em().AddComponent(spawner, Spawning::SpawnerSettings{});

    // Taken before the tick, because the chosen spot drops out of this query once it is occupied.
    const std::vector<ecs::Entity> spots = FreeSpotsInQueryOrder();
    ASSERT_EQ(spots.size(), 5u);
    const std::uint64_t seed = 12345;
    random::Seed(seed);
    // A second generator with the same seed foretells the draw without using up a number of the
    // shared sequence. Seeding must stay directly before the tick, and the range must match the
    // five free spots, or the predicted index no longer fits.
    const int expectedIndex = random::Generator(seed).Range(0, 5);
    w.Tick();                   // sends the first car
    EXPECT_FALSE(Sent(first));  // recorded into the next-frame buffer
    w.Tick();
    ASSERT_TRUE(Sent(first));
    EXPECT_FALSE(Sent(second));  // one car a tick
    const ecs::Entity spot = w.Em().GetComponent<Occupies>(first).Value;
    EXPECT_EQ(spot, spots[static_cast<std::size_t>(expectedIndex)]);
    EXPECT_EQ(w.Em().GetComponent<Occupied>(spot).By, first);

    auto& em = w.Em();
    EXPECT_FALSE(em.HasComponent<TimeDelay>(first));
    EXPECT_FALSE(em.HasComponent<CarWaitDelay>(first));
    EXPECT_TRUE(em.HasComponent<Movement::MoveToParkingSpot>(first));
    EXPECT_TRUE(em.HasComponent<Visitors::SpawnVisitorOnPathReached>(first));
    // The parking speed has replaced the line speed of 4.0.
    EXPECT_EQ(em.GetComponent<Movement::MoveSpeed>(first).Value, 1.5f);
    const auto& destination = em.GetComponent<AI::PathDestination>(first);
    EXPECT_EQ(destination.Destination, em.GetComponent<Position>(spot).Value);
    EXPECT_FLOAT_EQ(destination.ToleranceSqr, 0.01f);

    // The second car was chosen during the previous tick, after the first one's changes had
    // landed, so its spot must be a different one.
    w.Tick();
    EXPECT_TRUE(Sent(second));
    EXPECT_NE(em.GetComponent<Occupies>(second).Value, spot);
    // Three of the five spots are still free here, so the remaining two are passed over for what
    // they are and not for lack of room.
    w.Ticks(3);
    EXPECT_FALSE(Sent(inLine));
    EXPECT_FALSE(Sent(spawner));
}

TEST_F(ParkingTest, TheSpotIsDrawnAtRandomNotTheNearest) {
    for (int i = 0; i < 4; ++i)
        w.SpotAt({static_cast<float>(i) * 3.0f, 0, 20}, 100 + i);
    std::set<ecs::Entity> chosen;
    // A nearest-spot rule would pick the same spot in all eight rounds, as the spots never move.
    // Two different spots are enough to rule that out.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        random::Seed(seed);
        const ecs::Entity car = WaitingCar();
        w.Ticks(2);
        ASSERT_TRUE(Sent(car));
        const ecs::Entity spot = w.Em().GetComponent<Occupies>(car).Value;
        chosen.insert(spot);
        w.Em().RemoveComponent<Occupied>(spot);  // free it for the next draw
        w.Em().DestroyEntity(car);
    }
    EXPECT_GT(chosen.size(), 1u);
}

TEST_F(ParkingTest, WithoutAFreeSpotACarKeepsWaiting) {
    Parking::ParkingSpot& spot = w.SpotAt({0, 0, 20}, 1);
    w.Tick();
    const ecs::Entity taken = w.Em().CreateEntity();
    w.Em().AddComponent(spot.Entity(), Occupied{taken});
    const ecs::Entity car = WaitingCar();
    w.Ticks(5);
    EXPECT_FALSE(Sent(car));
    EXPECT_TRUE(w.Em().HasComponent<TimeDelay>(car));
    // The spot is freed: the car goes at once, still within its wait.
    w.Em().RemoveComponent<Occupied>(spot.Entity());
    // The first tick finds the freed spot and records the send, the second makes it visible.
    w.Ticks(2);
    EXPECT_TRUE(Sent(car));
}

// Arrival and pick-up, with real cars: the movement set is stripped, the spot kept, and the
// car's home becomes where it stopped or, when picked up on the way, its spot.
TEST_F(ParkingTest, ArrivedOrPickedUpCarsStopMovingAndRememberTheirHome) {
    auto& em = w.Em();
    Parking::ParkingSpot& spot = w.SpotAt({10, 0, 20}, 1);
    // A turned spot makes the rotation check below meaningful; with no turn, a home rotation that
    // was never set could pass.
    const glm::quat spotTurn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    spot.SetTRS({10, 0, 20}, spotTurn, glm::vec3(1.0f));
    // Parked slightly off the spot, by 0.05 in x and 0.45 in z, so that a home at the stopping
    // place can be told from one at the spot.
    Cars::Car& arriving = w.StandingCar("car_a", {10.05f, 0, 20.45f});
    Cars::Car& pickedUp = w.StandingCar("car_a", {4, 0, 8});
    w.Tick();
    const glm::vec3 spotPosition = em.GetComponent<Position>(spot.Entity()).Value;
    const glm::quat spotRotation = em.GetComponent<Rotation>(spot.Entity()).Value;
    // Both cars get the same full movement set, so the checks after the second tick prove real
    // removals.
    for (Cars::Car* car : {&arriving, &pickedUp}) {
        const ecs::Entity e = car->Entity();
        em.AddComponent(e, Occupies{spot.Entity()});
        em.AddComponent<Movement::MoveToParkingSpot>(e);
        em.AddComponent(e, AI::PathDestination{spotPosition, 0.01f});
        em.AddComponent(e, AI::RepathIfStuck{});
        em.AddComponent(e, Movement::MoveSpeed{2.0f});
        em.AddComponent(e, Movement::RotationSpeed{1.0f});
        em.AddComponent(e, Rewards::RewardData{false, 5});
        em.AddComponent(e, Movement::LineMoveSpeed{4.0f});
        em.AddComponent(e, Movement::ParkingMoveSpeed{2.0f});
        em.AddComponent(e, Movement::MovementDelay{});
        em.AddComponent(e, Movement::DetectObstacles{});
        em.AddComponent<Movement::MoveUntilRoadBlock>(e);
        em.AddComponent<GM::Active>(e);
    }
    // Arrival and pick-up differ only in these two tags; each alone must trigger the clean-up.
    em.AddComponent<AI::PathDestinationReached_Tag>(arriving.Entity());
    em.AddComponent<Merging::Selected>(pickedUp.Entity());
    const glm::vec3 arrivedAt = em.GetComponent<Position>(arriving.Entity()).Value;

    w.Tick();  // recorded; the homes are set at once
    // Component removal waits for the playback, whereas the home is written straight to the car
    // object.
    EXPECT_TRUE(em.HasComponent<Movement::MoveSpeed>(arriving.Entity()));
    EXPECT_EQ(arriving.InitialPosition(), arrivedAt);
    EXPECT_EQ(pickedUp.InitialPosition(), spotPosition);
    // For unit quaternions a dot product of 1 means the same rotation. An unturned home would give
    // the cosine of half of 30 degrees, about 0.966, and fail.
    EXPECT_FLOAT_EQ(glm::dot(pickedUp.InitialRotation(), spotRotation), 1.0f);
    w.Tick();
    for (Cars::Car* car : {&arriving, &pickedUp}) {
        const ecs::Entity e = car->Entity();
        EXPECT_FALSE(em.HasComponent<AI::RepathIfStuck>(e));
        EXPECT_FALSE(em.HasComponent<AI::PathDestination>(e));
        EXPECT_FALSE(em.HasComponent<AI::PathDestinationReached_Tag>(e));
        EXPECT_FALSE(em.HasComponent<Movement::MoveToParkingSpot>(e));
        EXPECT_FALSE(em.HasComponent<Movement::MoveSpeed>(e));
        EXPECT_FALSE(em.HasComponent<Movement::RotationSpeed>(e));
        EXPECT_FALSE(em.HasComponent<Rewards::RewardData>(e));
        EXPECT_FALSE(em.HasComponent<Movement::LineMoveSpeed>(e));
        EXPECT_FALSE(em.HasComponent<Movement::ParkingMoveSpeed>(e));
        EXPECT_FALSE(em.HasComponent<Movement::MovementDelay>(e));
        EXPECT_FALSE(em.HasComponent<Movement::DetectObstacles>(e));
        EXPECT_FALSE(em.HasComponent<Movement::MoveUntilRoadBlock>(e));
        EXPECT_FALSE(em.HasComponent<GM::Active>(e));
        // Still on its spot, so the player can drag it.
        EXPECT_EQ(em.GetComponent<Occupies>(e).Value, spot.Entity());
        EXPECT_TRUE(car->CanBeDragged());
    }
    // Dropped without a merge, the picked-up car goes back to its spot, not where it was held.
    pickedUp.ResetToInitialPosRot();
    // The car was held at (4, 0, 8), so landing on the spot shows that the pick-up replaced its
    // home. The transform is read directly, with no tick needed.
    EXPECT_EQ(pickedUp.GetTransform().Position(), spotPosition);
}

}  // namespace lotmerge::traffictest
