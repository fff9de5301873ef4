/*
 * Checks when each tutorial is enabled, what the shared finger shows, and which action sets which
 * profile flag. A test calls Build with starting flags, adds bare entities carrying just the
 * components it needs, ticks the world, then reads the finger, the profile and the enabled state
 * of the systems. The drag tutorial hands over to the purchase tutorial, while the merge tutorial
 * depends on its own flag alone and holds cars back while its hint shows. The flags live in the
 * static PlayerProfile, so they outlast a world and Build sets them anew.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/Building.h"
#include "economy/BuildingSpot.h"
#include "flow/TutorialBuildingPurchaseSystem.h"
#include "flow/TutorialCarDragSystem.h"
#include "flow/TutorialFinger.h"
#include "flow/TutorialMergeSystem.h"
#include "traffic/ParkingSystem.h"
#include "traffic/TrafficWorld.h"
#include "ui/TutorialUI.h"

namespace lotmerge::traffictest {

using HybridTransformations::Position;
using Profile::PlayerProfile;
using Tutorial::TutorialSaveData;
using Tutorials::TutorialBuildingPurchaseSystem;
using Tutorials::TutorialCarDragSystem;
using Tutorials::TutorialMergeSystem;

// The canvas's finger, as the tutorial layout builds it (without its graphics).
constexpr const char* kFingerTemplate = R"({"name": "Tutorial", "components": [
  {"type": "EntityBehaviour", "fields": {"components": ["Tutorials.TutorialData"]}},
  {"type": "TutorialUI", "fields": {"root": "Root", "fingerRT": "Root/Finger",
                                    "entityBehaviour": "."}}
], "children": [
  {"name": "Root", "components": [{"type": "RectTransform"}], "children": [
    {"name": "Finger", "components": [{"type": "RectTransform"}]}]}
]})";

class TutorialsTest : public ::testing::Test {
protected:
    // A world whose tutorials are created under `flags`; the flags stay in the profile.
    void Build(TutorialSaveData flags) {
        // Destroys the old world first. The assignment below would otherwise construct the new one
        // while the old one was still alive.
        _w.reset();
        // Must precede the construction, because the systems decide from these flags at creation
        // whether they start enabled.
        PlayerProfile::SetTutorialData(flags);
        _w = std::make_unique<TrafficWorld>(std::vector<std::string>{
            "HybridTransformations.TransformContainer", "Timing.PerformTimeDelaySystem",
            "GM.GameManagementSystem", "Spawning.CarSpawnerSystem", "Parking.ParkingSystem",
            "ParkingSpots.StopAtParkingSpotSystem", "Tutorials.TutorialCarDragSystem",
            "Tutorials.TutorialBuildingPurchaseSystem", "Tutorials.TutorialMergeSystem"});
        // Set again so the profile holds these flags whatever constructing the world did to it.
        PlayerProfile::SetTutorialData(flags);
        // The finger belongs to this world's scene, so the pointer is fetched again on every Build
        // and one kept from an earlier world must not be used.
        finger =
            w().Scene().Instantiate(*w().Template(kFingerTemplate)).GetComponent<UI::TutorialUI>();
        w().Tick();  // the finger's entity lands
    }
    TrafficWorld& w() { return *_w; }
    ecs::EntityManager& em() { return w().Em(); }

    ecs::Entity At(glm::vec3 p) {
        const ecs::Entity e = em().CreateEntity();
        em().AddComponent(e, Position{p});
        return e;
    }
    ecs::Entity TutorialCar(glm::vec3 p) {
        const ecs::Entity e = At(p);
        em().AddComponent<Tutorials::TutorialElement>(e);
        return e;
    }
    // The spot carries no Occupied component, so it counts as for sale and not as built on. The
    // tests compare its price with the profile's soft currency.
    ecs::Entity SpotForSale(std::int32_t price) {
        const ecs::Entity e = At({0, 0, 0});
        em().AddComponent(e, ecs::Managed<Buildings::BuildingSpot>{});
        em().AddComponent(e, Buildings::PurchaseData{price});
        em().AddComponent<Buildings::NonPurchased>(e);
        return e;
    }
    // Two buildings can merge when their kinds are equal. Kind 1 carries {1, 2} and kind 2 carries
    // {2, 3}; the 2 they share does not make them a pair.
    ecs::Entity BuildingOfKind(std::int32_t kind, glm::vec3 p = {0, 0, 0}) {
        const ecs::Entity e = At(p);
        em().AddComponent(e, ecs::Managed<Buildings::Building>{});
        em().AddComponent(e, Merging::MergeData{kind, kind + 1});
        return e;
    }
    // A car waiting at the road block, as the timers leave it.
    ecs::Entity WaitingCar() {
        const ecs::Entity car = em().CreateEntity();
        em().AddComponent(car, Timing::CarWaitDelay{50.0f});
        // The deadline lies 50 s past the current world time. The tests run only a few seconds, so
        // the car does not leave the block because its wait ran out.
        em().AddComponent(car, Timing::TimeDelay{w().Elapsed() + 50.0});
        em().AddComponent(car, Movement::MoveSpeed{4.0f});
        em().AddComponent(car, Movement::ParkingMoveSpeed{1.5f});
        return car;
    }
    // Something counts as picked up for as long as an entity has Selected, so the hold lasts until
    // the caller destroys the returned entity.
    ecs::Entity PickUp() {
        const ecs::Entity e = em().CreateEntity();
        em().AddComponent<Merging::Selected>(e);
        return e;
    }
    // Returns -1 if no entity carries TutorialData, a value no test expects, so a missing finger
    // entity fails the comparison instead of passing as a clock at zero.
    double FingerClock() {
        double t = -1.0;
        em().CreateEntityQuery(ecs::QueryDesc().All<Tutorials::TutorialData>())
            .ForEach([&](ecs::Entity, const Tutorials::TutorialData& d) { t = d.TimeElapsed; });
        return t;
    }
    template <typename S>
    bool On() {
        return w().System<S>().Enabled();
    }

    // Null until Build has run.
    UI::TutorialUI* finger = nullptr;

private:
    std::unique_ptr<TrafficWorld> _w;
};

TEST(TutorialSweep, FractionOfTheSweepIsClampedToZeroToOne) {
    struct Case {
        double elapsed;
        float duration;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Within range the result is elapsed over duration: 0.5 s of 2 s gives 0.25. Beyond it, 3 s of
    // 1 s gives 1 and -0.5 s gives 0. A zero duration counts as a finished sweep, even for 0/0,
    // where a plain clamp would let the NaN through. An infinite duration never advances.
    for (const Case c : {Case{0.0, 1.0f, 0.0f}, Case{0.25, 1.0f, 0.25f}, Case{0.5, 2.0f, 0.25f},
                         Case{1.0, 1.0f, 1.0f}, Case{3.0, 1.0f, 1.0f}, Case{-0.5, 1.0f, 0.0f},
                         Case{0.5, 0.0f, 1.0f} /* infinite */, Case{0.0, 0.0f, 1.0f} /* NaN */,
                         Case{1.0, inf, 0.0f}})
        EXPECT_FLOAT_EQ(Tutorials::SweepFraction(c.elapsed, c.duration), c.expected)
            << c.elapsed << " s of " << c.duration;
}

TEST_F(TutorialsTest, EachTutorialIsEnabledAtCreationOnlyWhileItsFlagIsUnset) {
    struct Case {
        TutorialSaveData flags;
        bool drag, purchase, merge;
    };
    // The purchase tutorial needs the drag flag set and its own unset. That is why {false, true,
    // false} enables drag but not purchase, and {false, false, false} holds purchase back until
    // the drag is done.
    for (const Case c : {Case{{false, false, false}, true, false, true},
                         Case{{true, false, false}, false, true, true},
                         Case{{true, true, false}, false, false, true},
                         Case{{true, true, true}, false, false, false},
                         // the merge tutorial whatever the others say
                         Case{{false, false, true}, true, false, false},
                         Case{{false, true, false}, true, false, true}}) {
        // Each case needs a world of its own, since the enabled state under test is decided at
        // creation.
        Build(c.flags);
        const std::string name = ::testing::PrintToString(
            std::vector<bool>{c.flags.CarDragComplete, c.flags.BuildingPurchaseComplete,
                              c.flags.BuildingMergeComplete});
        EXPECT_EQ(On<TutorialCarDragSystem>(), c.drag) << name;
        EXPECT_EQ(On<TutorialBuildingPurchaseSystem>(), c.purchase) << name;
        EXPECT_EQ(On<TutorialMergeSystem>(), c.merge) << name;
    }
}

TEST_F(TutorialsTest, DragFingerSweepsBetweenTheTutorialCarsUntilSomethingIsPickedUp) {
    Build({});
    // Nothing to point at: no finger, and a pick-up does not count.
    const ecs::Entity early = PickUp();
    w().Ticks(2);
    EXPECT_FALSE(finger->IsShown());
    EXPECT_FALSE(PlayerProfile::TutorialData().CarDragComplete);
    // Left in place, this pick-up would count as soon as there were cars to point at and end the
    // tutorial before the sweep could be checked.
    em().DestroyEntity(early);

    const ecs::Entity a = TutorialCar({-5, 0, 0});
    const ecs::Entity b = TutorialCar({5, 0, 0});
    w().Ticks(4);  // 4 x 0.125 s of a 1 s sweep
    EXPECT_TRUE(finger->IsShown());
    EXPECT_DOUBLE_EQ(FingerClock(), 0.5);
    w().Ticks(4);  // the end of the sweep starts it again
    // Eight ticks of 0.125 s make exactly 1 s, and 0.125 has an exact binary form, so the
    // restarted clock can be compared with zero.
    EXPECT_DOUBLE_EQ(FingerClock(), 0.0);
    EXPECT_FALSE(On<TutorialBuildingPurchaseSystem>());

    PickUp();
    // One tick has to do all of it: hide the finger, set the flag, disable this system and enable
    // the purchase one.
    w().Tick();
    EXPECT_FALSE(finger->IsShown());
    EXPECT_EQ(PlayerProfile::TutorialData(), (TutorialSaveData{true, false, false}));
    EXPECT_FALSE(On<TutorialCarDragSystem>());
    EXPECT_TRUE(On<TutorialBuildingPurchaseSystem>());
    EXPECT_TRUE(em().HasComponent<Tutorials::TutorialElement>(a));  // untagged next frame
    w().Tick();
    EXPECT_FALSE(em().HasComponent<Tutorials::TutorialElement>(a));
    EXPECT_FALSE(em().HasComponent<Tutorials::TutorialElement>(b));
}

TEST_F(TutorialsTest, PurchaseHintPulsesOnlyOverASpotThePlayerCanAfford) {
    Build({true, false, false});
    // 40 is short of the price of 50 and gives no hint. Exactly 50 does, so the comparison
    // includes equality.
    PlayerProfile::SetSoftCurrency(40);
    SpotForSale(50);
    w().Ticks(2);
    EXPECT_FALSE(finger->IsShown());
    EXPECT_FALSE(finger->IsPulsing());
    PlayerProfile::SetSoftCurrency(50);
    w().Tick();
    EXPECT_TRUE(finger->IsShown());
    EXPECT_TRUE(finger->IsPulsing());
    // Showing the hint must not complete the tutorial; only the player's action does.
    EXPECT_FALSE(PlayerProfile::TutorialData().BuildingPurchaseComplete);
}

TEST_F(TutorialsTest, PurchaseTutorialEndsOnABuiltSpotOrOnAPickUpWhileASpotIsForSale) {
    struct Case {
        const char* name;
        bool build;  // a building stands on a spot, never picked up
        bool pickUp;
        bool forSale;
        bool completes;
    };
    // A built spot completes the tutorial without any pick-up. A pick-up completes it only while a
    // spot is for sale, which the second and third rows tell apart.
    for (const Case c : {Case{"bought", true, false, false, true},
                         Case{"picked up, spot for sale", false, true, true, true},
                         Case{"picked up, nothing for sale", false, true, false, false},
                         Case{"nothing done", false, false, true, false}}) {
        // With drag and merge already done, only the purchase tutorial can move the shared finger.
        // The two set flags also serve the checks below that completing one leaves the others
        // alone.
        Build({true, false, true});
        PlayerProfile::SetSoftCurrency(100);
        if (c.forSale) SpotForSale(10);
        if (c.build) {
            const ecs::Entity spot = At({0, 0, 0});
            em().AddComponent(spot, ecs::Managed<Buildings::BuildingSpot>{});
            // The occupying building has no Selected component, which is what makes this a
            // purchase and not a building being carried.
            em().AddComponent(spot, Parking::Occupied{BuildingOfKind(1)});
        }
        if (c.pickUp) PickUp();
        w().Tick();
        EXPECT_EQ(PlayerProfile::TutorialData().BuildingPurchaseComplete, c.completes) << c.name;
        // Setting one flag keeps the others.
        EXPECT_TRUE(PlayerProfile::TutorialData().CarDragComplete) << c.name;
        EXPECT_TRUE(PlayerProfile::TutorialData().BuildingMergeComplete) << c.name;
        EXPECT_EQ(On<TutorialBuildingPurchaseSystem>(), !c.completes) << c.name;
        // The finger is checked only on completion, because an unfinished case with an affordable
        // spot may rightly show the hint.
        if (c.completes) {
            EXPECT_FALSE(finger->IsShown() || finger->IsPulsing()) << c.name;
        }
    }
}

TEST_F(TutorialsTest, TheCarPickedUpForTheDragTutorialDoesNotAlsoEndThePurchaseTutorial) {
    Build({});
    PlayerProfile::SetSoftCurrency(100);
    TutorialCar({-5, 0, 0});
    TutorialCar({5, 0, 0});
    SpotForSale(10);
    const ecs::Entity held = PickUp();
    // The first tick completes the drag tutorial and enables the purchase one while the same
    // entity is still selected. The later ticks make sure that leftover hold is not taken for a
    // new pick-up, although a spot is for sale.
    w().Ticks(3);  // still held
    EXPECT_EQ(PlayerProfile::TutorialData(), (TutorialSaveData{true, false, false}));
    EXPECT_TRUE(finger->IsPulsing());  // the purchase hint shows instead
    em().DestroyEntity(held);          // let go
    // This tick lets the purchase tutorial see empty hands. Without it the next pick-up would
    // follow the old one with no gap between them.
    w().Tick();
    EXPECT_FALSE(PlayerProfile::TutorialData().BuildingPurchaseComplete);
    PickUp();  // a new pick-up does end it
    w().Tick();
    EXPECT_TRUE(PlayerProfile::TutorialData().BuildingPurchaseComplete);
}

TEST_F(TutorialsTest, MergeHintHoldsCarsBackExactlyWhileAPairOfBuildingsCanMerge) {
    Build({true, true, false});
    // Two free spots give the parking system somewhere to send the waiting car, so a car that
    // stays put below is being held back and not short of a place.
    w().SpotAt({0, 0, 20}, 1);
    w().SpotAt({3, 0, 20}, 2);
    w().Tick();  // the spots' poses land
    // A car counts as sent once it has been given a spot, which shows as an Occupies component.
    auto sent = [&](ecs::Entity car) { return em().HasComponent<Parking::Occupies>(car); };

    BuildingOfKind(1, {-4, 0, 0});
    BuildingOfKind(2, {0, 0, 0});  // not a pair: nothing held back
    w().Ticks(2);
    EXPECT_FALSE(finger->IsShown());
    EXPECT_TRUE(On<Spawning::CarSpawnerSystem>());

    const ecs::Entity partner = BuildingOfKind(1, {4, 0, 0});
    w().Tick();
    EXPECT_TRUE(finger->IsShown());
    // Pausing means both car systems are disabled: the spawner adds no cars and parking sends none
    // on.
    EXPECT_TRUE(w().System<TutorialMergeSystem>().PausesCars());
    EXPECT_FALSE(On<Spawning::CarSpawnerSystem>());
    EXPECT_FALSE(On<Parking::ParkingSystem>());
    const ecs::Entity waiting = WaitingCar();
    w().Ticks(16);  // two game seconds: parking would send it within two ticks
    EXPECT_FALSE(sent(waiting));

    // The pair goes before the player acts: hint hidden, cars resume at once.
    em().DestroyEntity(partner);
    w().Tick();
    EXPECT_FALSE(finger->IsShown());
    EXPECT_TRUE(On<Spawning::CarSpawnerSystem>());
    EXPECT_TRUE(On<Parking::ParkingSystem>());
    // The same car is sent within two ticks once parking runs again, which shows that the pause
    // alone kept it waiting above.
    w().Ticks(2);
    EXPECT_TRUE(sent(waiting));
    // Losing the pair hides the hint but does not complete the tutorial, so the hint can come
    // back.
    EXPECT_FALSE(PlayerProfile::TutorialData().BuildingMergeComplete);

    // It returns with the next pair and ends on a pick-up.
    BuildingOfKind(2, {4, 0, 0});
    // The building just added pairs with the kind 2 one placed at the origin earlier. The kind 1
    // building has been alone since its partner was destroyed.
    w().Tick();
    EXPECT_TRUE(finger->IsShown());
    EXPECT_FALSE(On<Parking::ParkingSystem>());
    PickUp();
    w().Tick();
    EXPECT_FALSE(finger->IsShown());
    // The cars must resume in the tick that completes the tutorial. The system is disabled from
    // then on, so a pause left behind would have nothing to lift it.
    EXPECT_TRUE(On<Spawning::CarSpawnerSystem>());
    EXPECT_TRUE(On<Parking::ParkingSystem>());
    EXPECT_EQ(PlayerProfile::TutorialData(), (TutorialSaveData{true, true, true}));
    EXPECT_FALSE(On<TutorialMergeSystem>());
}

TEST_F(TutorialsTest, CarsResumeWhenEveryBuildingGoesWhileTheHintShows) {
    Build({true, true, false});
    const ecs::Entity one = BuildingOfKind(1);
    const ecs::Entity two = BuildingOfKind(1);
    w().Tick();
    // Fatal on purpose: if the cars were not paused at this point, the checks at the end would
    // pass without proving anything.
    ASSERT_FALSE(On<Parking::ParkingSystem>());
    // A level rebuilt: no building is left, so the tutorial stops running.
    em().DestroyEntity(one);
    em().DestroyEntity(two);
    // Both buildings are gone before this tick, so the system never sees a lone building left
    // over, unlike the test above where others remained. The pause has to be lifted by the
    // system's stopping, not by an update that finds no pair.
    w().Tick();
    EXPECT_FALSE(finger->IsShown());
    EXPECT_TRUE(On<Spawning::CarSpawnerSystem>());
    EXPECT_TRUE(On<Parking::ParkingSystem>());
}

}  // namespace lotmerge::traffictest
