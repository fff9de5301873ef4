// Scene-object colliders: they follow their objects (and their parents), leave the world on
// disable, carry their object's layer and their trigger flag, map hits back to themselves and
// read their authored fields.

#include "platform/physics/SceneColliders.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::physics {
namespace {

const glm::vec3 kDown{0, -1, 0};

class SceneColliderTest : public ::testing::Test {
protected:
    // Physics::World() is not owned by the fixture, so collider counts are compared with the
    // number found here and not with zero. Auto sync is switched on so that a query sees moves
    // made just before it.
    void SetUp() override {
        log::SetConsoleEnabled(false);
        Physics::SetAutoSyncTransforms(true);
        baseline = Physics::World().ColliderCount();
    }
    // Auto sync is global state. Resetting it here also covers a test that turned it off and then
    // left early through a failed ASSERT.
    void TearDown() override { Physics::SetAutoSyncTransforms(true); }

    // The object starts at the scene root with position and layer already set, so a collider added
    // afterwards is built from both.
    scene::SceneObject& Object(const char* name, glm::vec3 position, int layer = 0) {
        auto& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    // The collider a ray straight down from 10 m above (x, z) meets first, if any.
    Collider* Below(float x, float z, LayerMask mask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Collide) {
        RaycastHit hit;
        // Null has two meanings here: the ray met nothing, or it met a collider that no component
        // owns. A test that must tell them apart calls Physics::Raycast itself.
        if (!Physics::Raycast({x, 10, z}, kDown, 20.0f, hit, mask, triggers)) return nullptr;
        return Physics::ColliderOf(hit);
    }

    // gtest builds a new fixture for each test, so each one gets a fresh scene while the physics
    // world carries on between them.
    scene::Scene scene;
    std::size_t baseline = 0;
};

TEST_F(SceneColliderTest, ColliderFollowsItsObjectAndItsParents) {
    auto& parent = Object("lot", {0, 0, 0});
    auto& car = scene.CreateObject("car", &parent);
    car.GetTransform().SetLocalPosition({5, 0, 0});
    auto& box = car.AddComponent<BoxCollider>();
    EXPECT_EQ(Below(5, 0), &box);

    // This sets a world position. The parent still sits at the origin, so the local offset becomes
    // (-3, 0, 2) as well, and that offset is what the parent carries along below: 10 - 3 = 7 in x,
    // 2 in z.
    car.GetTransform().SetPosition({-3, 0, 2});
    EXPECT_EQ(Below(5, 0), nullptr);
    EXPECT_EQ(Below(-3, 2), &box);

    // Moving, turning and scaling the parent carries the child along.
    parent.GetTransform().SetPosition({10, 0, 0});
    EXPECT_EQ(Below(7, 2), &box);
    parent.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The position is read back, not written out, because the quarter turn swings the offset (-3,
    // 0, 2) to (2, 0, 3), putting the car near (12, 0, 3) with rounding error.
    const glm::vec3 turned = car.GetTransform().Position();
    EXPECT_EQ(Below(turned.x, turned.z), &box);
    parent.GetTransform().SetLocalScale(glm::vec3(4.0f));
    // Scaling the parent also moves the car away, so the box itself is measured. Its height is
    // used because a turn about y leaves it alone: 1 times 4 gives 4.
    const auto bounds = box.Bounds();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_NEAR(bounds->max.y - bounds->min.y, 4.0f, 1e-4f);
}

TEST_F(SceneColliderTest, UnmovedCollidersAreNotPushedAndWorldQueriesWaitForTheSync) {
    auto& o = Object("post", {0, 0, 0});
    auto& ball = o.AddComponent<SphereCollider>();
    // SyncTransform returns whether a new pose had to be pushed. It is false right after
    // AddComponent because the collider was created at the object's current pose.
    EXPECT_FALSE(ball.SyncTransform());
    o.GetTransform().SetPosition({0, 0, 0});  // written, but the same value
    EXPECT_FALSE(ball.SyncTransform());

    // Without auto sync the move stays in the transform, and the world keeps the old pose until
    // SyncTransforms is called.
    Physics::SetAutoSyncTransforms(false);
    o.GetTransform().SetPosition({20, 0, 0});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, kDown, 20.0f, hit));  // still where it was
    EXPECT_FALSE(Physics::Raycast({20, 10, 0}, kDown, 20.0f, hit));
    Physics::SyncTransforms();
    // These two rays go to the world directly, past the Physics wrapper, which shows that the pose
    // really was pushed and not supplied by the query.
    EXPECT_FALSE(Physics::World().Raycast({0, 10, 0}, kDown, 20.0f, hit));
    EXPECT_TRUE(Physics::World().Raycast({20, 10, 0}, kDown, 20.0f, hit));
    EXPECT_FALSE(ball.SyncTransform());
    // Auto sync has to be back on before the batch starts; otherwise the stale result inside it
    // would prove nothing about the batch.
    Physics::SetAutoSyncTransforms(true);

    // A batch syncs once at its start; a move inside it shows only after it ends.
    {
        QueryBatch batch;
        o.GetTransform().SetPosition({-20, 0, 0});
        EXPECT_TRUE(Physics::Raycast({20, 10, 0}, kDown, 20.0f, hit));
    }
    // The closing brace ended the batch, so this query syncs again and finds the ball at its third
    // position.
    EXPECT_TRUE(Physics::Raycast({-20, 10, 0}, kDown, 20.0f, hit));
}

TEST_F(SceneColliderTest, DisableAndDestroyTakeTheColliderOut) {
    auto& o = Object("car", {0, 0, 0});
    auto& box = o.AddComponent<BoxCollider>();
    // The id is copied because the component gives up its collider when disabled, and the old id
    // is still needed to ask the world about it.
    const ColliderId first = box.Id();
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(Physics::World().ColliderCount(), baseline + 1);

    o.SetActive(false);
    EXPECT_FALSE(box.HasCollider());
    EXPECT_FALSE(Physics::World().IsAlive(first));
    EXPECT_EQ(Physics::ColliderOf(first), nullptr);
    EXPECT_EQ(Below(0, 0), nullptr);
    EXPECT_FALSE(box.Bounds().has_value());

    o.SetActive(true);
    EXPECT_EQ(Below(0, 0), &box);
    // The component's own switch is tried apart from the object's: the object stays active here,
    // yet the collider must still leave and return.
    box.SetEnabled(false);
    EXPECT_EQ(Below(0, 0), nullptr);
    box.SetEnabled(true);
    EXPECT_EQ(Below(0, 0), &box);

    // The box reference dangles after this line, so the remaining checks ask the world and never
    // touch the component.
    scene.DestroyImmediate(o);
    EXPECT_EQ(Physics::World().ColliderCount(), baseline);
    EXPECT_EQ(Below(0, 0), nullptr);
}

TEST_F(SceneColliderTest, LayerComesFromTheObjectAndFollowsItsChanges) {
    auto& o = Object("spot", {0, 0, 0}, 7);
    auto& box = o.AddComponent<BoxCollider>();
    EXPECT_EQ(Physics::World().Find(box.Id())->layer, 7u);
    EXPECT_EQ(Below(0, 0, LayerBit(7)), &box);
    EXPECT_EQ(Below(0, 0, ~LayerBit(7)), nullptr);

    // The collider already exists at this point, so the change has to reach the world without the
    // component being added again.
    o.SetLayer(3);
    EXPECT_EQ(Below(0, 0, LayerBit(7)), nullptr);
    EXPECT_EQ(Below(0, 0, LayerBit(3)), &box);
}

TEST_F(SceneColliderTest, TriggersAreReportedUnlessTheQueryIgnoresThem) {
    auto& o = Object("detector", {0, 0, 0});
    auto& trigger = o.AddComponent<SphereCollider>();
    trigger.SetIsTrigger(true);
    EXPECT_TRUE(Physics::World().Find(trigger.Id())->isTrigger);
    EXPECT_EQ(Below(0, 0), &trigger);
    EXPECT_EQ(Below(0, 0, kAllLayers, QueryTriggers::Ignore), nullptr);
    trigger.SetIsTrigger(false);
    EXPECT_EQ(Below(0, 0, kAllLayers, QueryTriggers::Ignore), &trigger);
}

TEST_F(SceneColliderTest, HitsOfCollidersNoComponentOwnsFindNoComponent) {
    ColliderDesc desc;
    desc.shape = ColliderShape::Box(glm::vec3(0.5f));
    // The handle value 42 belongs to no component, so ColliderOf has to answer null for it instead
    // of treating it as an owner.
    desc.user = UserHandle{42};
    const ColliderId loose = Physics::World().Create(desc);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, 20.0f, hit));
    EXPECT_EQ(hit.collider, loose);
    EXPECT_EQ(Physics::ColliderOf(hit), nullptr);
    // No component will remove this collider, and if left at the origin it would stay in the way
    // of later rays there.
    Physics::World().Destroy(loose);

    // A destroyed scene collider's index, reused by a loose collider, is not mistaken for it.
    auto& o = Object("car", {0, 0, 0});
    auto& box = o.AddComponent<BoxCollider>();
    const ColliderId old = box.Id();
    // Disabling frees the world slot but keeps the component alive, which is the case where a
    // lookup by index alone would wrongly return the box.
    o.SetActive(false);
    const ColliderId reused = Physics::World().Create(desc);
    EXPECT_EQ(reused.index, old.index);
    EXPECT_EQ(Physics::ColliderOf(reused), nullptr);
    Physics::World().Destroy(reused);
}

TEST_F(SceneColliderTest, ShapesAndSettersReachTheWorld) {
    auto& o = Object("bar", {0, 0, 0});
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.25f);
    capsule.SetHeight(4.0f);
    capsule.SetDirection(Axis::X);
    // Half of height 4 is 2, so x = 1.9 is inside only when the capsule lies along x; its radius
    // of 0.25 could not reach that far. For the same reason z = 1 misses until the centre moves
    // there.
    EXPECT_EQ(Below(1.9f, 0), &capsule);
    EXPECT_EQ(Below(0, 1.0f), nullptr);
    capsule.SetCenter({0, 0, 1.0f});
    EXPECT_EQ(Below(1.9f, 1.0f), &capsule);

    auto& other = Object("crate", {10, 0, 0});
    auto& box = other.AddComponent<BoxCollider>();
    box.SetSize({4, 1, 1});
    EXPECT_EQ(Below(11.9f, 0), &box);
    // Size means full edge lengths: 4 around x = 10 ends at 12, the nearest point to x = 20. Read
    // as half lengths it would end at 14.
    const auto closest = box.ClosestPoint({20, 0, 0});
    ASSERT_TRUE(closest.has_value());
    EXPECT_NEAR(closest->x, 12.0f, 1e-5f);
}

TEST_F(SceneColliderTest, TemplatesAuthorTheShapeAndRefuseBadSizes) {
    scene::ComponentRegistry registry;
    // The registered names are what the "type" strings in the templates below are matched against.
    // The registry is declared before the scene built on it, so it is destroyed after that scene.
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    scene::Scene authored(registry);
    const auto good = scene::Template::FromText(R"({
  "name": "car", "layer": 5,
  "components": [
    {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [2, 1, 4], "isTrigger": true}},
    {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 3, "axis": "Z"}}
  ]
})",
                                                "car");
    auto& car = authored.Instantiate(*good);
    auto* box = car.GetComponent<BoxCollider>();
    auto* capsule = car.GetComponent<CapsuleCollider>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(box->Size(), glm::vec3(2, 1, 4));
    EXPECT_EQ(box->Center(), glm::vec3(0, 0.5f, 0));
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(Physics::World().Find(box->Id())->layer, 5u);
    EXPECT_EQ(capsule->Direction(), Axis::Z);
    EXPECT_FLOAT_EQ(capsule->Height(), 3.0f);

    // Each row spoils a single field and names the word the error text must contain, so that the
    // author of a template can find the mistake.
    const struct {
        const char* fields;
        const char* mentions;
    } bad[] = {
        {R"({"type": "BoxCollider", "fields": {"size": [1, -1, 1]}})", "size"},
        {R"({"type": "CapsuleCollider", "fields": {"radius": -0.5}})", "radius"},
        {R"({"type": "CapsuleCollider", "fields": {"axis": "W"}})", "axis"},
    };
    for (const auto& c : bad) {
        // Parsing stays outside the try block: these texts are well-formed, and the refusal is
        // expected from Instantiate, where the fields are read.
        const auto t = scene::Template::FromText(
            std::string(R"({"name": "bad", "components": [)") + c.fields + "]}", "bad");
        try {
            authored.Instantiate(*t);
            // ADD_FAILURE records the failure without leaving the loop, so the remaining rows are
            // still tried.
            ADD_FAILURE() << c.fields << " was accepted";
        } catch (const scene::TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace lotmerge::physics
