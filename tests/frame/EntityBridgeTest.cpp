/*
 * Checks how a scene object and its entity are tied together by the bridge component. Activating
 * an object creates the entity at once and lets the supplier fill it in; values written through
 * the command buffer arrive with the begin-frame playback of the next tick. Deactivating cuts the
 * tie at once, while the old entity lives on until that playback. The tests therefore look at the
 * state both before and after a tick.
 */
#include <gtest/gtest.h>

#include "common/GameWorld.h"

#include "frame/ComponentLookup.h"
#include "frame/Components.h"
#include "frame/CustomBootstrap.h"
#include "frame/EntityBehaviour.h"
#include "frame/TransformContainer.h"
#include "platform/ecs/TypeName.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

#include <fmt/format.h>

#include <iterator>
#include <string>

namespace lotmerge::frametest {

using EntitiesExt::EntityBehaviour;
using HybridTransformations::Position;

// Fills the entity in: attaches itself, registers its transform, records a position.
class TestSupplier final : public scene::Component, public EntitiesExt::IEntitySupplier {
public:
    // Uses two routes with different timing. The transform and the supplier itself go through the
    // bridge and can be looked up straight away, whereas the position goes into the buffer and
    // reads as zero until playback.
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override {
        auto* bridge = Object().GetComponent<EntityBehaviour>();
        bridge->AddTransform(GetTransform());
        bridge->Add(this);
        buffer.SetComponent(entity, Position{{1.0f, 2.0f, 3.0f}});
        ++setups;
    }
    // Counts the setups, one for each activation that makes an entity.
    int setups = 0;
};

// Members are destroyed in reverse order, so the scene goes before the world and its objects are
// torn down while the world still exists.
class EntityBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing::BuildGameWorld();
        // Runs one frame first, so the tests start from a world that is already running.
        Tick();
    }
    void Tick() { testing::Tick(*world); }
    scene::SceneObject& MakeObject(const char* name) {
        auto& o = scene.CreateObject(name);
        // Kept inactive until the names and the supplier are in place. Activation creates the
        // entity, so a test that wants one calls SetActive(true) itself.
        o.SetActive(false);
        auto& bridge = o.AddComponent<EntityBehaviour>();
        bridge.SetArchetypeNames({"HybridTransformations.Position", "Merging.MergeData"});
        o.AddComponent<TestSupplier>();
        return o;
    }

    std::unique_ptr<ecs::World> world;
    scene::Scene scene;
};

TEST_F(EntityBridgeTest, EntityExistsAtOnceAndSupplierValuesLandAtTheNextBeginFrame) {
    auto& o = MakeObject("car");
    o.SetActive(true);
    auto* bridge = o.GetComponent<EntityBehaviour>();
    ASSERT_TRUE(bridge->IsInitialized());
    const ecs::Entity e = bridge->Entity();
    EXPECT_TRUE(bridge->HasComponent<Position>());
    EXPECT_TRUE(bridge->HasComponent<Merging::MergeData>());
    EXPECT_EQ(world->EntityManager().GetComponent<Position>(e).Value, glm::vec3(0.0f));
    // The managed component is there without a tick, in contrast to the position checked just
    // above, which is still zero.
    EXPECT_EQ(world->EntityManager().GetManagedComponent<TestSupplier>(e),
              o.GetComponent<TestSupplier>());
    Tick();
    EXPECT_EQ(world->EntityManager().GetComponent<Position>(e).Value, glm::vec3(1, 2, 3));
}

TEST_F(EntityBridgeTest, ArchetypesAuthoredByHashAloneKeepTheirOwnComponentSets) {
    // Without "uniqueHash" each set finds its own cached archetype, written by hash or by name.
    const std::uint64_t position = ecs::StableHash("HybridTransformations.Position");
    const std::uint64_t merge = ecs::StableHash("Merging.MergeData");
    // The third text lists one hash twice and in another order, yet must give the same set as the
    // first. The doubled braces are fmt's way of writing a single brace in the output.
    const std::string bridges[] = {
        fmt::format(R"({{"componentHashes": [{}, {}]}})", position, merge),
        fmt::format(R"({{"componentHashes": [{}]}})", merge),
        fmt::format(R"({{"componentHashes": [{}, {}, {}]}})", merge, position, merge),
        R"({"components": ["Merging.MergeData", "HybridTransformations.Position"]})",
    };
    // Runs parallel to the array above: only the second text leaves the position out.
    const bool hasPosition[] = {true, false, true, true};
    for (std::size_t i = 0; i < std::size(bridges); ++i) {
        const auto tmpl = scene::Template::FromText(
            R"({"name": "thing", "components": [{"type": "EntityBehaviour", "fields": )" +
                bridges[i] + "}]}",
            "thing", "thing.json");
        auto& o = scene.Instantiate(*tmpl);
        auto* bridge = o.GetComponent<EntityBehaviour>();
        ASSERT_TRUE(bridge->IsInitialized()) << bridges[i];
        EXPECT_EQ(bridge->HasComponent<Position>(), hasPosition[i]) << bridges[i];
        EXPECT_TRUE(bridge->HasComponent<Merging::MergeData>()) << bridges[i];
    }
}

// The second entity is created at once, but the first is only marked for removal, so both exist
// until the tick. Code that holds the old handle can still find it alive during that time.
TEST_F(EntityBridgeTest, ReEnableInTheSameTickReplacesTheEntityAtTheNextPlayback) {
    auto& o = MakeObject("car");
    o.SetActive(true);
    auto* bridge = o.GetComponent<EntityBehaviour>();
    const ecs::Entity first = bridge->Entity();
    o.SetActive(false);
    EXPECT_FALSE(bridge->IsInitialized());
    EXPECT_FALSE(bridge->HasComponent<Position>());
    o.SetActive(true);
    const ecs::Entity second = bridge->Entity();
    EXPECT_NE(first, second);
    EXPECT_TRUE(world->EntityManager().Exists(first));  // until the begin-frame playback
    Tick();
    EXPECT_FALSE(world->EntityManager().Exists(first));
    EXPECT_TRUE(world->EntityManager().Exists(second));
    // Each of the two activations ran the supplier, so the replacement entity is filled in like
    // the first.
    EXPECT_EQ(o.GetComponent<TestSupplier>()->setups, 2);
}

TEST_F(EntityBridgeTest, ReleasedTransformSlotIsReusedForTheNextObject) {
    auto* container = world->GetExistingSystem<HybridTransformations::TransformContainer>();
    ASSERT_NE(container, nullptr);
    std::vector<scene::SceneObject*> objects;
    for (int i = 0; i < 7; ++i) {
        objects.push_back(&MakeObject("o"));
        objects.back()->SetActive(true);
    }
    // Seven objects were just added at the end, so this is the index of the first one, whatever
    // the container held before. Starting from empty, base is 0 and the freed slot is 5.
    const auto base = container->RefArray().size() - 7;
    objects[5]->SetActive(false);  // frees slot base + 5
    auto& fresh = MakeObject("fresh");
    fresh.SetActive(true);
    // The size has not grown, so the new object took the freed slot. The two arrays share an index
    // and must both point to it.
    EXPECT_EQ(container->RefArray().size(), base + 7);
    EXPECT_EQ(container->AlignedEntities()[base + 5],
              fresh.GetComponent<EntityBehaviour>()->Entity());
    EXPECT_EQ(container->RefArray()[base + 5].Get(), &fresh.GetTransform());
}

// The lookup climbs two levels, from wheel through body to car. The car is never activated here,
// so finding the bridge needs neither an active object nor an entity.
TEST_F(EntityBridgeTest, ComponentLookupWalksUpToTheParents) {
    auto& root = MakeObject("car");
    auto& body = scene.CreateObject("body", &root);
    auto& wheel = scene.CreateObject("wheel", &body);
    EntityBehaviour* found = nullptr;
    EXPECT_TRUE(EntitiesExt::ComponentLookup::TryGetPhysRef(&wheel, found));
    EXPECT_EQ(found, root.GetComponent<EntityBehaviour>());
    auto& loose = scene.CreateObject("loose");
    EXPECT_FALSE(EntitiesExt::ComponentLookup::TryGetPhysRef(&loose, found));
    // The pointer still held the car's bridge from the search before, so null shows that a failed
    // lookup overwrites it.
    EXPECT_EQ(found, nullptr);
}

TEST_F(EntityBridgeTest, CleanupAfterTheWorldIsGoneOnlyResetsTheObject) {
    auto& o = MakeObject("car");
    o.SetActive(true);
    // Ends the world while the object is still active. The cleanup that follows has no entity
    // manager left to work with and must only clear the bridge's own state.
    world.reset();
    auto* bridge = o.GetComponent<EntityBehaviour>();
    bridge->CleanupEntity();
    EXPECT_FALSE(bridge->IsInitialized());
    EXPECT_TRUE(bridge->Entity().IsNull());
}

}  // namespace lotmerge::frametest
