#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "interaction/InteractionWorld.h"
#include "interaction/LobbyAccess.h"

namespace lotmerge::interactiontest {

using HybridTransformations::Position;
using HybridTransformations::Rotation;

class ObjectDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.Idle();  // parked cars' values land
    }
    InteractionWorld w;
};

TEST_F(ObjectDragTest, OnlyDraggableObjectsArePicked) {
    Cars::Car& parked = w.ParkedCar("car_a", {-6, 0, 0});
    Cars::Car& inLine = w.CarInLine("car_a", {6, 0, 0});
    w.StartGame();
    w.Idle();
    struct Case {
        const char* name;
        glm::vec3 tapAt;
        Merging::MergeBehaviour* expected;
    };
    const Case cases[] = {
        {"a parked car", {-6, 0, 0}, &parked},
        {"a car still in its line", {6, 0, 0}, nullptr},
        {"bare ground", {0, 0, 10}, nullptr},
    };
    auto& drag = w.System<Merging::ObjectDragSystem>();
    for (const Case& c : cases) {
        w.Press(c.tapAt);
        EXPECT_EQ(drag.CurrentDraggable(), c.expected) << c.name;
        w.Hold(c.tapAt);
        EXPECT_EQ(w.IsSelected(parked.Entity()), c.expected == &parked) << c.name;
        EXPECT_FALSE(w.IsSelected(inLine.Entity())) << c.name;
        w.Release();
        EXPECT_FALSE(drag.HasDraggable()) << c.name;
        EXPECT_FALSE(w.IsSelected(parked.Entity())) << c.name;
    }
}

TEST_F(ObjectDragTest, HeldCarFloatsOneUnitAboveTheFingerAndGoesHomeOnRelease) {
    const glm::quat resting = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Cars::Car& car = w.ParkedCar("car_a", {-4, 0, 2});
    car.SetPositionRotation({-4, 0, 2}, resting);
    car.SetInitialPositionRotation({-4, 0, 2}, resting);
    w.StartGame();
    w.Idle();

    w.Press({-4, 0, 2});
    // The press frame carries a held tap too, so the car moves in the frame it is picked.
    EXPECT_NEAR(car.GetTransform().Position().y, 1.0f, 1e-3f);
    for (const glm::vec3 finger : {glm::vec3(0, 0, 0), glm::vec3(5, 0, -3)}) {
        w.Hold(finger);
        const glm::vec3 at = car.GetTransform().Position();
        EXPECT_NEAR(at.x, finger.x, 1e-3f);
        EXPECT_NEAR(at.y, 1.0f, 1e-3f);
        EXPECT_NEAR(at.z, finger.z, 1e-3f);
    }
    // The first frame without a tap is the release: the car is back on its resting pose.
    w.Idle();
    EXPECT_FALSE(w.System<Merging::ObjectDragSystem>().HasDraggable());
    EXPECT_EQ(car.GetTransform().Position(), glm::vec3(-4, 0, 2));
    EXPECT_NEAR(glm::dot(car.GetTransform().Rotation(), resting), 1.0f, 1e-5f);
    w.Idle();
    EXPECT_EQ(w.PositionOf(car.Entity()), glm::vec3(-4, 0, 2));
    EXPECT_FALSE(w.IsSelected(car.Entity()));
}

TEST_F(ObjectDragTest, DraggingOffTheGroundLeavesTheCarWhereItWas) {
    Cars::Car& car = w.ParkedCar("car_a", {0, 0, 0});
    w.StartGame();
    w.Idle();
    w.Press({0, 0, 0});
    w.Hold({3, 0, 3});
    // Far outside the ground (100 x 100 around the origin): the ground ray misses.
    w.Hold({3, 0, 60});
    const glm::vec3 at = car.GetTransform().Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-3f);
    EXPECT_NEAR(at.z, 3.0f, 1e-3f);
    EXPECT_TRUE(w.System<Merging::ObjectDragSystem>().HasDraggable());
}

TEST_F(ObjectDragTest, NothingIsPickedWhileTheGameIsNotRunningAndAHeldCarGoesBackWhenItStops) {
    Cars::Car& car = w.ParkedCar("car_a", {0, 0, 0});
    w.Idle();
    w.Press({0, 0, 0});
    w.Hold({2, 0, 2});
    EXPECT_FALSE(w.System<Merging::ObjectDragSystem>().HasDraggable());
    EXPECT_EQ(car.GetTransform().Position(), glm::vec3(0, 0, 0));
    w.Release();

    w.StartGame();
    w.Idle();
    w.Press({0, 0, 0});
    w.Hold({2, 0, 2});
    ASSERT_TRUE(w.IsSelected(car.Entity()));
    w.StopGame();
    // The finger is still down, but the day has ended: the car is put back at once.
    w.Hold({4, 0, 4});
    EXPECT_FALSE(w.System<Merging::ObjectDragSystem>().HasDraggable());
    EXPECT_EQ(car.GetTransform().Position(), glm::vec3(0, 0, 0));
    w.Idle();
    EXPECT_FALSE(w.IsSelected(car.Entity()));
}

TEST_F(ObjectDragTest, InTheLobbyCarsCanBePickedWithoutARunningDay) {
    Cars::Car& car = w.ParkedCar("car_a", {0, 0, 0});
    // The lobby's entity while it is shown: the screen and Active.
    auto& em = w.Em();
    const ecs::Entity lobby = em.CreateEntity();
    em.AddComponent(lobby, ecs::Managed<UI::LobbyScreen>{});
    em.AddComponent<GM::Active>(lobby);
    w.Idle();
    w.Press({0, 0, 0});
    w.Hold({2, 0, 2});
    EXPECT_TRUE(w.IsSelected(car.Entity()));
    // Hidden again: the held car goes back.
    em.RemoveComponent<GM::Active>(lobby);
    w.Hold({2, 0, 2});
    EXPECT_FALSE(w.System<Merging::ObjectDragSystem>().HasDraggable());
    EXPECT_EQ(car.GetTransform().Position(), glm::vec3(0, 0, 0));
}

TEST_F(ObjectDragTest, WhenTheCastTouchesTwoDraggablesTheLastReportedIsHeld) {
    // Seen from above, the car stands in front of the building's roof: the cast reports the
    // building's roof (nearer the camera) first and the car last.
    Profile::PlayerProfile::SetBuildingData(1, Built(1, "kiosk", 0));
    Buildings::BuildingSpot& spot = w.SpotAt({0, 0, 0}, 1);
    w.LoadLevel();
    w.Idle(2);
    Cars::Car& car = w.ParkedCar("car_a", {0, 0, 2.2f});
    w.StartGame();
    w.Idle();
    // The pick sphere (radius 0.5) around a ray at z 1.8 touches the building (z up to 1.5)
    // and the car (z from 1.2).
    w.Press({0, 0, 1.8f});
    EXPECT_EQ(w.System<Merging::ObjectDragSystem>().CurrentDraggable(), &car);
    w.Hold({0, 0, 1.8f});
    EXPECT_TRUE(w.IsSelected(car.Entity()));
    EXPECT_FALSE(w.IsSelected(spot.Building()->Entity()));
}

TEST_F(ObjectDragTest, AnEarlierHitOfThePickIsLeftWhereItIs) {
    // A car driving to its spot rests (for a reset) where it was spawned; it stands higher than
    // the parked car beside it, so the pick cast reports it first and the parked car last.
    Cars::Car& parked = w.ParkedCar("car_a", {0, 0, 0});
    Cars::Car& driving = w.ParkedCar("car_c", {0, 0, 8});
    w.StartGame();
    w.Idle();
    const glm::vec3 onTheWay(0, 0.3f, 1.1f);
    driving.SetPosition(onTheWay);
    w.Idle();

    w.Press({0, 0, 0.9f});
    EXPECT_EQ(w.System<Merging::ObjectDragSystem>().CurrentDraggable(), &parked);
    w.Hold({0, 0, 0.9f});
    EXPECT_TRUE(w.IsSelected(parked.Entity()));
    EXPECT_FALSE(w.IsSelected(driving.Entity()));
    // Not sent back to its spawn point, in front of the cars queued behind it.
    EXPECT_EQ(driving.GetTransform().Position(), onTheWay);
    EXPECT_EQ(w.PositionOf(driving.Entity()), onTheWay);
}

}  // namespace lotmerge::interactiontest
