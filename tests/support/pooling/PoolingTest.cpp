/*
 * Exercises taking, returning, trimming and pre-warming pooled scene objects. The static
 * PoolingExt calls name no pooler; they act on the two that the fixture puts into its scene, so
 * those must exist first. A taken element sits in its pool's in-use set until it is decommissioned
 * by its own call, by a forced sweep, or by AutoPooler once it reports itself available. Pools are
 * found by the address of their template, so a test has to pass the same template object
 * throughout.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/pooling/PoolingExt.h"
#include "support/pooling/PoolingPreWarmer.h"

namespace lotmerge::supporttest {

using namespace Pooling;

// A self-finishing element, like an effect: available once `done`.
class TestEffect final : public PoolElement {
public:
    // Set by a test to play the part of an effect that has run out.
    bool done = false;
    bool IsAvailable() const override { return done; }
};

}  // namespace lotmerge::supporttest

// The registered name has to match the component type that the Puff template asks for.
LOTMERGE_REGISTER_COMPONENT(lotmerge::supporttest::TestEffect, "TestEffect");

namespace lotmerge::supporttest {

// Builds a template with a single component; the innermost braces are that component's object and
// the ones around it make the list.
std::shared_ptr<const scene::Template> MakeTemplate(const char* name, const char* component) {
    return scene::Template::FromJson({{"name", name}, {"components", {{{"type", component}}}}},
                                     name);
}

class PoolingTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        generic = &scene.CreateObject("pooler").AddComponent<GenericPooler>();
        autoPooler = &scene.CreateObject("autoPooler").AddComponent<AutoPooler>();
    }
    scene::Scene scene;
    GenericPooler* generic = nullptr;
    AutoPooler* autoPooler = nullptr;
    std::shared_ptr<const scene::Template> car = MakeTemplate("Car", "PoolElement");
    std::shared_ptr<const scene::Template> puff = MakeTemplate("Puff", "TestEffect");
};

TEST_F(PoolingTest, TakingCreatesOnePoolAndAReturnedElementIsHandedOutNext) {
    auto* a = PoolingExt::Pool<PoolElement>(car);
    auto* b = PoolingExt::Pool<PoolElement>(car);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    ASSERT_EQ(generic->PoolerLibrary().size(), 1u);
    GenericPool* pool = generic->FindPool(car.get());
    EXPECT_EQ(pool->InUseElements.Size(), 2u);
    EXPECT_TRUE(a->IsCommissioned());
    EXPECT_TRUE(a->Object().ActiveSelf());

    // Returning an element also deactivates its object and moves it from the in-use set to the
    // available ones.
    b->Decommission();
    EXPECT_FALSE(b->Object().ActiveSelf());
    EXPECT_EQ(pool->AvailableElementsCount(), 1u);
    // The returned b is reused instead of a third element being created, so two are in use again.
    EXPECT_EQ(PoolingExt::Pool<PoolElement>(car), b);
    EXPECT_EQ(generic->InUseByTemplate().at("Car"), 2u);
}

TEST_F(PoolingTest, SustainTrimsToTheCountAndDestroysTheRest) {
    PoolingExt::SustainPool(car, 5, {0, 0, 0});
    GenericPool* pool = generic->FindPool(car.get());
    ASSERT_EQ(pool->AvailableElementsCount(), 5u);
    const std::size_t objectsBefore = scene.RootCount();
    // Going from 5 down to 3 destroys two objects at once, which is why the scene's root count
    // falls by exactly 2. The following call for 4 tops the pool up by one.
    PoolingExt::SustainPool(car, 3, {0, 0, 0});
    EXPECT_EQ(pool->AvailableElementsCount(), 3u);
    EXPECT_EQ(scene.RootCount(), objectsBefore - 2);
    PoolingExt::SustainPool(car, 4, {0, 0, 0});
    EXPECT_EQ(pool->AvailableElementsCount(), 4u);
}

TEST_F(PoolingTest, ForceDecommissionAllEmptiesEveryInUseSet) {
    auto* a = PoolingExt::Pool<PoolElement>(car);
    auto* fx = PoolingExt::AutoPool<TestEffect>(puff);
    ASSERT_TRUE(a && fx);
    EXPECT_TRUE(fx->UsesAutoPool());
    // Covers both poolers and does not ask the elements: fx still has done == false and goes back
    // all the same.
    PoolingExt::ForceDecommissionAll();
    EXPECT_EQ(generic->FindPool(car.get())->InUseElements.Size(), 0u);
    EXPECT_EQ(autoPooler->FindPool(puff.get())->InUseElements.Size(), 0u);
    EXPECT_EQ(generic->FindPool(car.get())->AvailableElementsCount(), 1u);
    EXPECT_EQ(autoPooler->FindPool(puff.get())->AvailableElementsCount(), 1u);
    EXPECT_FALSE(a->Object().ActiveSelf());
}

TEST_F(PoolingTest, AutoPoolerReclaimsFinishedEffectsWithinItsInterval) {
    auto* fx = PoolingExt::AutoPool<TestEffect>(puff);
    auto* busy = PoolingExt::AutoPool<TestEffect>(puff);
    fx->done = true;
    float t = 0.0f;
    // The 10 s limit keeps a pooler that fails to reclaim from hanging the test.
    while (fx->IsCommissioned() && t < 10.0f) {
        autoPooler->FixedStep(0.02f);
        t += 0.02f;
    }
    EXPECT_FALSE(fx->IsCommissioned());
    // The element may wait a full interval; the extra 0.03 allows for one 0.02 step and rounding
    // in t.
    EXPECT_LE(t, autoPooler->MoveBackToPoolEachX + 0.03f);
    EXPECT_TRUE(busy->IsCommissioned());
}

TEST_F(PoolingTest, PreWarmerKeepsTheFirstEntryOfATemplateAndWarnsOnce) {
    log::CaptureSink capture;
    auto& object = scene.CreateObject("prewarm");
    // Kept inactive until the cook list is in place, so activation does not find it empty.
    object.SetActive(false);
    auto& prewarmer = object.AddComponent<PoolingPreWarmer>();
    // Car appears twice: the first entry wins, so the pool ends with 5 elements, not 3 or 8. The
    // None entry must create no pool in either pooler and raises no warning, leaving the
    // duplicate's warning as the single one.
    prewarmer.SetCookObjects({{car, 5, PoolType::GenericPooler},
                              {car, 3, PoolType::GenericPooler},
                              {puff, 2, PoolType::None}});
    object.SetActive(true);
    scene.Update(0.016f);  // Start runs at the first update
    EXPECT_EQ(capture.CountAt(log::Level::Warning), 1u);
    EXPECT_TRUE(
        capture.Contains(log::Level::Warning,
                         "PoolerPreWarmer:: Duplicate of prefab Car. Only first one will be used"));
    EXPECT_EQ(generic->FindPool(car.get())->AvailableElementsCount(), 5u);
    EXPECT_EQ(generic->FindPool(puff.get()), nullptr);
    EXPECT_EQ(autoPooler->FindPool(puff.get()), nullptr);
}

}  // namespace lotmerge::supporttest
