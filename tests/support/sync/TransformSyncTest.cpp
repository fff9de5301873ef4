/*
 * Checks the copying of positions and rotations between entities and the scene objects tied to
 * them. Make builds an object whose EntityBehaviour creates an entity from the listed components,
 * and Registrar hands over the transform during that set-up. The component names decide what is
 * copied and in which direction. A test then sets values on one side, runs one frame with Tick and
 * reads the other side.
 */
#include <gtest/gtest.h>

#include "common/GameWorld.h"

#include <glm/gtc/quaternion.hpp>

#include "frame/Components.h"
#include "frame/CustomBootstrap.h"
#include "frame/EntityBehaviour.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace lotmerge::supporttest {

using namespace HybridTransformations;
using EntitiesExt::EntityBehaviour;

// Supplies the object's transform while its entity is being set up; this ties the transform to the
// entity for the sync.
class Registrar final : public scene::Component, public EntitiesExt::IEntitySupplier {
public:
    void SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) override {
        Object().GetComponent<EntityBehaviour>()->AddTransform(GetTransform());
    }
};

class TransformSyncTest : public ::testing::Test {
protected:
    void SetUp() override { world = testing::BuildGameWorld(); }
    void Tick() { testing::Tick(*world); }
    std::pair<scene::SceneObject*, ecs::Entity> Make(std::vector<std::string> components) {
        auto& o = scene.CreateObject("o");
        // The object stays inactive until the component names are set and Registrar is attached,
        // since both are needed when the entity is made. Entity() is therefore read after
        // activation.
        o.SetActive(false);
        o.AddComponent<EntityBehaviour>().SetArchetypeNames(std::move(components));
        o.AddComponent<Registrar>();
        o.SetActive(true);
        return {&o, o.GetComponent<EntityBehaviour>()->Entity()};
    }
    ecs::EntityManager& Em() { return world->EntityManager(); }

    // Declared before scene and so destroyed after it: the scene's objects go while the world
    // holding their entities still exists.
    std::unique_ptr<ecs::World> world;
    scene::Scene scene;
};

TEST_F(TransformSyncTest, EntityValuesReachTheSceneObjectAndUntaggedOnesAreLeftAlone) {
    auto [synced, e] = Make({"HybridTransformations.Position", "HybridTransformations.Rotation",
                             "HybridTransformations.SyncPositionToTransform",
                             "HybridTransformations.SyncRotationToTransform"});
    auto [plain, p] = Make({"HybridTransformations.Position"});
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Em().SetComponent(e, Position{{4, 0, 2}});
    Em().SetComponent(e, Rotation{turn});
    // This entity has a Position but no sync component, so its object must stay at the origin.
    Em().SetComponent(p, Position{{9, 9, 9}});
    Tick();
    EXPECT_NEAR(glm::distance(synced->GetTransform().Position(), glm::vec3(4, 0, 2)), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(synced->GetTransform().Rotation(), turn)), 1.0f, 1e-5f);
    EXPECT_EQ(plain->GetTransform().Position(), glm::vec3(0.0f));
}

TEST_F(TransformSyncTest, DontSyncOneFrameHoldsBackExactlyOneFrameButNotLocalPosition) {
    auto [o, e] = Make({"HybridTransformations.Position", "HybridTransformations.LocalPosition",
                        "HybridTransformations.SyncPositionToTransform"});
    Tick();
    Em().SetComponent(e, Position{{1, 0, 0}});
    // Holds back the entity's next position copy. The new value is not lost: the first Tick leaves
    // the object at the origin and removes the component, and the second Tick moves it to (1, 0,
    // 0).
    Em().AddComponent<DontSyncOneFrame>(e);
    Tick();
    EXPECT_EQ(o->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_FALSE(Em().HasComponent<DontSyncOneFrame>(e));  // gone at the end of that frame
    Tick();
    EXPECT_EQ(o->GetTransform().Position(), glm::vec3(1, 0, 0));

    auto [child, c] = Make({"HybridTransformations.LocalPosition",
                            "HybridTransformations.SyncLocalPositionToTransform"});
    Em().SetComponent(c, LocalPosition{{0, 5, 0}});
    // The same component on an entity that syncs its local position has no effect; the value
    // arrives in the very next frame.
    Em().AddComponent<DontSyncOneFrame>(c);
    Tick();
    EXPECT_EQ(child->GetTransform().LocalPosition(), glm::vec3(0, 5, 0));
}

TEST_F(TransformSyncTest, SceneObjectPositionFlowsIntoTheEntityWithItsOffset) {
    auto [o, e] =
        Make({"HybridTransformations.Position", "HybridTransformations.SyncPositionOffset",
              "HybridTransformations.SyncPositionToEntity"});
    Em().SetComponent(e, SyncPositionOffset{{0, 1, 0}});
    o->GetTransform().SetPosition({3, 0, 3});
    Tick();
    // The offset is added on the way into the entity: (3, 0, 3) + (0, 1, 0) = (3, 1, 3).
    EXPECT_EQ(Em().GetComponent<Position>(e).Value, glm::vec3(3, 1, 3));
}

TEST_F(TransformSyncTest, DestroyedEntitySlotIsSkipped) {
    auto [o, e] =
        Make({"HybridTransformations.Position", "HybridTransformations.SyncPositionToTransform"});
    auto [other, keep] =
        Make({"HybridTransformations.Position", "HybridTransformations.SyncPositionToTransform"});
    Em().SetComponent(keep, Position{{2, 2, 2}});
    // Destroying the first of two entities also shows that the remaining one stays matched to its
    // own transform and does not slide into the freed slot.
    Em().DestroyEntity(e);  // the slot still holds o's transform
    // Moved by hand so that a copy from the dead entity would be noticed.
    o->GetTransform().SetPosition({7, 7, 7});
    Tick();
    EXPECT_EQ(o->GetTransform().Position(), glm::vec3(7, 7, 7));
    EXPECT_EQ(other->GetTransform().Position(), glm::vec3(2, 2, 2));
}

TEST_F(TransformSyncTest, UpDirectionRollsTheObjectAndIsIgnoredAlongTheForwardAxis) {
    auto [o, e] =
        Make({"HybridTransformations.UpDirection", "HybridTransformations.SyncUpToTransform"});
    Em().SetComponent(e, UpDirection{{1, 0, 0}});
    Tick();
    // Turning up to +x while forward stays +z is a pure roll about the forward axis.
    EXPECT_NEAR(glm::distance(o->GetTransform().Up(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(o->GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    const glm::quat before = o->GetTransform().Rotation();
    // An up vector parallel to forward defines no roll, so the rotation must stay exactly as it
    // was.
    Em().SetComponent(e, UpDirection{{0, 0, 1}});
    Tick();
    EXPECT_EQ(o->GetTransform().Rotation(), before);
}

}  // namespace lotmerge::supporttest
