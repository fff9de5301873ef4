/*
 * Follows a car object through its life in a traffic world: placed with a pooled model, given
 * another model, decommissioned and taken again. The tests compare three views of the same car,
 * namely its scene transform, its entity's components and the free counts of the pools. World
 * ticks come before the checks that read entity positions, merge data or the end of an entity.
 */
#include <gtest/gtest.h>

#include "feedback/EntityModel.h"
#include "support/pooling/GenericPool.h"
#include "traffic/TrafficWorld.h"

namespace lotmerge::traffictest {

using HybridTransformations::Position;
using HybridTransformations::Rotation;

class CarObjectTest : public ::testing::Test {
protected:
    // Only the text "car" selects the shared car template; any other text selects the model
    // template of car_a. The pool is dereferenced at once, so it must already exist, as it does
    // after a car was placed.
    const Pooling::GenericPool& PoolOf(const char* templatePath) {
        const auto& records = w.Records();
        const scene::Template* tmpl =
            std::string(templatePath) == "car"
                ? records.GameSettings().CarTemplate().Asset.get()
                : w.Record<Cars::CarData>("car_a").ModelTemplate().Asset.get();
        return *Pooling::PoolingExt::GenericPoolerInstance()->FindPool(tmpl);
    }

    TrafficWorld w{{"HybridTransformations.TransformContainer"}};
};

TEST_F(CarObjectTest, ANewModelKeepsThePoseAndMakesItTheRestingPose) {
    Cars::Car& car = w.StandingCar("car_a", {1, 0, 2});
    Visuals::EntityModel* first = car.Model();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->Object().Parent()->GetTransform(), &car.ModelRoot());
    EXPECT_EQ(car.InitialPosition(), glm::vec3(1, 0, 2));

    // Dragged somewhere, then merged into: the new model appears where the car is now.
    car.DragTo({5, 1, 5});
    car.ReplaceModelWith(w.Record<Cars::CarData>("car_b").ModelTemplate().Asset);
    EXPECT_NE(car.Model(), nullptr);
    // The old pointer can still be read here because the model went back to its pool instead of
    // being destroyed.
    EXPECT_FALSE(first->IsCommissioned());  // back in its pool
    EXPECT_EQ(car.InitialPosition(), glm::vec3(5, 1, 5));
    EXPECT_EQ(car.GetTransform().Position(), glm::vec3(5, 1, 5));
    w.Tick();
    EXPECT_EQ(w.PositionOf(car.Entity()), glm::vec3(5, 1, 5));

    // A later drag ends back at that resting pose.
    car.DragTo({9, 1, 9});
    car.ResetToInitialPosRot();
    EXPECT_EQ(car.GetTransform().Position(), glm::vec3(5, 1, 5));
}

TEST_F(CarObjectTest, DecommissionReturnsCarAndModelOnceAndEndsTheEntity) {
    Cars::Car& car = w.StandingCar("car_a", {0, 0, 0});
    // Copied now because car.Entity() is null after decommissioning.
    const ecs::Entity e = car.Entity();
    // Counted while the car is in use, so a single return shows as exactly one more and a double
    // return as two.
    const std::size_t carsAvailable = PoolOf("car").AvailableElementsCount();
    const std::size_t modelsAvailable = PoolOf("model").AvailableElementsCount();
    car.Decommission();
    car.Decommission();  // a second call changes nothing
    EXPECT_EQ(PoolOf("car").AvailableElementsCount(), carsAvailable + 1);
    EXPECT_EQ(PoolOf("model").AvailableElementsCount(), modelsAvailable + 1);
    EXPECT_FALSE(car.Object().ActiveSelf());
    EXPECT_TRUE(car.Entity().IsNull());
    w.Tick();
    EXPECT_FALSE(w.Em().Exists(e));

    // Taken again, it is a fresh car with a fresh entity.
    Cars::Car& again = w.StandingCar("car_b", {3, 0, 0});
    // The same object comes back from the pool although other car data was asked for, so its
    // identity and data must not carry over.
    EXPECT_EQ(&again, &car);
    EXPECT_NE(again.Entity(), e);
    w.Tick();
    EXPECT_EQ(w.Em().GetComponent<Merging::MergeData>(again.Entity()).DataId,
              w.Record<Cars::CarData>("car_b").ResourceId());
}

TEST_F(CarObjectTest, OnlyACarWithASpotCanBePickedUp) {
    Cars::Car& car = w.StandingCar("car_a", {0, 0, 0});
    EXPECT_FALSE(car.CanBeDragged());
    EXPECT_FALSE(car.IsSelected());
    // The spot is a default entity: having the component is what makes the car draggable here, not
    // which spot it names.
    w.Em().AddComponent(car.Entity(), Parking::Occupies{ecs::Entity{}});
    w.Em().AddComponent<Merging::Selected>(car.Entity());
    EXPECT_TRUE(car.CanBeDragged());
    EXPECT_TRUE(car.IsSelected());
    car.Decommission();
    EXPECT_FALSE(car.CanBeDragged());  // without an entity: neither
    EXPECT_FALSE(car.IsSelected());
}

}  // namespace lotmerge::traffictest
