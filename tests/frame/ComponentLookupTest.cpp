// The collider lookup's hit forms: a ray or overlap hit leads to the game component on the
// collider's object or the nearest parent; a collider no scene component owns leads nowhere.

#include <gtest/gtest.h>

#include "frame/ComponentLookup.h"
#include "frame/EntityBehaviour.h"
#include "platform/log/Log.h"
#include "platform/physics/SceneColliders.h"
#include "platform/scene/Scene.h"

namespace lotmerge::frametest {

using EntitiesExt::ComponentLookup;
using EntitiesExt::EntityBehaviour;

TEST(ComponentLookupHits, HitsLeadToTheComponentOnTheColliderOrItsParents) {
    log::SetConsoleEnabled(false);
    scene::Scene scene;
    auto& car = scene.CreateObject("car");
    car.SetActive(false);
    auto& bridge = car.AddComponent<EntityBehaviour>();
    bridge.SetEnabled(false);  // no world here: the bridge must not make an entity
    auto& body = scene.CreateObject("body", &car);
    body.AddComponent<physics::BoxCollider>();
    car.SetActive(true);

    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EntityBehaviour* found = nullptr;
    EXPECT_TRUE(ComponentLookup::TryGetPhysRef(hit, found));
    EXPECT_EQ(found, &bridge);
    EXPECT_EQ(ComponentLookup::GetPhysRef<physics::BoxCollider>(hit),
              body.GetComponent<physics::BoxCollider>());

    physics::OverlapBuffer overlaps;
    ASSERT_EQ(physics::Physics::OverlapSphere({0, 0, 0}, 1.0f, overlaps), 1u);
    EXPECT_EQ(ComponentLookup::GetPhysRef<EntityBehaviour>(overlaps[0]), &bridge);

    physics::ColliderDesc loose;
    loose.shape = physics::ColliderShape::Sphere(0.5f);
    loose.pose.position = {10, 0, 0};
    const physics::ColliderId id = physics::Physics::World().Create(loose);
    ASSERT_TRUE(physics::Physics::Raycast({10, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_FALSE(ComponentLookup::TryGetPhysRef(hit, found));
    EXPECT_EQ(found, nullptr);
    physics::Physics::World().Destroy(id);
}

}  // namespace lotmerge::frametest
