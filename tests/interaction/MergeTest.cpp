/*
 * Plays whole drags through an InteractionWorld and checks what a merge does to the signals, the
 * scene objects, the entities and the saved building records. A test parks cars or loads two
 * building spots, lets frames pass so that components land, then presses on one object and holds
 * it over another; the merge comes while the finger is still down. MergeEvents records the Hub
 * signals, so a test can check their order, or that none were raised. Scene changes show in the
 * merge frame but entity data follows one frame later, which is why several checks wait for
 * another frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedback/EntityModel.h"
#include "interaction/InteractionWorld.h"
#include "interaction/MergeObjectsSystem.h"
#include "interaction/MergeTarget.h"
#include "platform/rx/Disposable.h"
#include "support/tweeners/ABTweener.h"

namespace lotmerge::interactiontest {

using Merging::MergeData;
using Parking::Occupied;
using Parking::Occupies;
using SignalsFramework::Hub;

// The merge channels in the order they are raised.
class MergeEvents {
public:
    // All handlers append to the same log, so the order of signals from different channels is
    // kept. Car and building lines also carry the record's id, as in "MergedCar car_b".
    MergeEvents() {
        _subs.Add(Hub::RequestVFX.Subscribe([this](const SignalsFramework::FXSpawnData& fx) {
            log.push_back("RequestVFX");
            effects.push_back(fx);
        }));
        _subs.Add(Hub::MergedCar.Subscribe(
            [this](const Cars::CarData* car) { log.push_back("MergedCar " + car->StringId()); }));
        _subs.Add(Hub::MergedBuilding.Subscribe([this](const Buildings::BuildingData* building) {
            log.push_back("MergedBuilding " + building->StringId());
        }));
        _subs.Add(Hub::RefreshBuildingSpots.Subscribe(
            [this](const rx::Unit&) { log.push_back("RefreshBuildingSpots"); }));
    }
    // The handlers capture `this`, so the subscriptions have to end with the object; a signal
    // raised later would otherwise write into a destroyed log.
    ~MergeEvents() { _subs.Dispose(); }
    // A copy would have a log of its own while the handlers went on writing to the first object's.
    MergeEvents(const MergeEvents&) = delete;
    MergeEvents& operator=(const MergeEvents&) = delete;

    std::vector<std::string> log;
    std::vector<SignalsFramework::FXSpawnData> effects;

private:
    rx::CompositeDisposable _subs;
};

class MergeTest : public ::testing::Test {
protected:
    // A press picks nothing until the game runs, so without this no drag in these tests could
    // begin.
    void SetUp() override { w.StartGame(); }
    // Picks the object at `from`, carries it to `to` and holds it there for a few frames.
    void DragOnto(glm::vec3 from, glm::vec3 to, int holdFrames = 3) {
        w.Press(from);
        // One hold is not enough for a merge: the drag moves the object in one frame and its
        // Position lands in the next. The finger stays down afterwards, so a test that needs the
        // release calls it itself.
        for (int i = 0; i < holdFrames; ++i)
            w.Hold(to);
    }
    // MergeData refers to records by integer id while the tests name cars by string, so the record
    // is looked up to get from one to the other.
    std::int32_t ResourceIdOf(const char* carId) {
        return w.Record<Cars::CarData>(carId).ResourceId();
    }
    // Looks at the scene object, which goes inactive in the merge frame, not at the entity, which
    // still exists until the next one.
    bool Retired(Merging::MergeBehaviour& object) { return !object.Object().ActiveSelf(); }

    InteractionWorld w;
    // Declared after the world, so it is destroyed first and its subscriptions are gone before the
    // world is torn down.
    MergeEvents events;
};

TEST_F(MergeTest, EqualCarsMergeIntoTheNextTierWhileTheFingerIsDown) {
    Cars::Car& held = w.ParkedCar("car_a", {-5, 0, 0});
    Cars::Car& partner = w.ParkedCar("car_a", {5, 0, 0});
    w.Idle();
    // Entities and spots are read before the drag because the held car's entity is destroyed by
    // the merge and could not be asked for its spot afterwards.
    const ecs::Entity heldEntity = held.Entity();
    const ecs::Entity heldSpot = w.Em().GetComponent<Occupies>(heldEntity).Value;
    const ecs::Entity partnerEntity = partner.Entity();
    const ecs::Entity partnerSpot = w.Em().GetComponent<Occupies>(partnerEntity).Value;
    // Kept only to compare addresses; the merge swaps the model, so this pointer must not be
    // followed later.
    Visuals::EntityModel* oldModel = partner.Model();

    w.Press({-5, 0, 0});
    w.Hold({5, 0, 0});  // the drag moves the car; its Position lands next frame
    EXPECT_TRUE(events.log.empty());
    w.Hold({5, 0, 0});  // merged, with the finger still down

    const std::vector<std::string> expected = {"RequestVFX", "MergedCar car_b"};
    EXPECT_EQ(events.log, expected);
    ASSERT_EQ(events.effects.size(), 1u);
    EXPECT_EQ(events.effects[0].Template.get(),
              w.Record<Cars::CarData>("car_b").MergeVFX().Asset.get());
    EXPECT_EQ(events.effects[0].Position, partner.Position());
    // The partner became the next tier in place: model, pulse, and (next frame) its data.
    EXPECT_NE(partner.Model(), oldModel);
    EXPECT_EQ(partner.Model()->Object().SourceTemplate(),
              w.Record<Cars::CarData>("car_b").ModelTemplate().Asset.get());
    auto* pulse = partner.ModelRoot().Object().GetComponent<Tweening::ABTweener>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->IsRunning());
    // The held car is retired in the same tick; its spot is still taken until the next one.
    EXPECT_TRUE(Retired(held));
    EXPECT_TRUE(w.Em().HasComponent<Occupied>(heldSpot));

    w.Hold({5, 0, 0});
    EXPECT_FALSE(w.Em().Exists(heldEntity));
    EXPECT_FALSE(w.Em().HasComponent<Occupied>(heldSpot));
    EXPECT_FALSE(w.System<Merging::ObjectDragSystem>().HasDraggable());
    // The partner now carries car_b's data, including a next tier of its own (car_top), so it is
    // no longer a match for another car_a.
    const auto& data = w.Em().GetComponent<MergeData>(partnerEntity);
    EXPECT_EQ(data.DataId, ResourceIdOf("car_b"));
    EXPECT_EQ(data.NextTierDataId, ResourceIdOf("car_top"));
    EXPECT_EQ(w.Em().GetComponent<Merging::DataId>(partnerEntity).Value.View(), "car_b");
    // It keeps its spot and its place.
    EXPECT_EQ(w.Em().GetComponent<Occupies>(partnerEntity).Value, partnerSpot);
    EXPECT_EQ(w.Em().GetComponent<Occupied>(partnerSpot).By, partnerEntity);
    EXPECT_EQ(partner.GetTransform().Position(), glm::vec3(5, 0, 0));

    // Letting go afterwards changes nothing more.
    w.Release();
    // Two more frames without a tap would show a second merge or a late signal; the log has to
    // stay at its two entries.
    w.Idle(2);
    EXPECT_EQ(events.log.size(), 2u);
    EXPECT_EQ(w.Em().GetComponent<MergeData>(partnerEntity).DataId, ResourceIdOf("car_b"));
}

// Runs each refused pairing in the same world: a full drag must raise no signal, leave the held
// car active and, on release, put it back at (-5, 0, 0) with the partner's data unchanged.
TEST_F(MergeTest, UnequalOrTopTierPairsDoNotMergeAndTheHeldCarGoesHome) {
    struct Case {
        const char* name;
        const char* held;
        const char* partner;
        bool partnerParked;
    };
    const Case cases[] = {
        {"top tier", "car_top", "car_top", true},
        {"same tier, another kind", "car_a", "car_c", true},
        {"partner still in its line", "car_a", "car_a", false},
    };
    for (const Case& c : cases) {
        Cars::Car& held = w.ParkedCar(c.held, {-5, 0, 0});
        Cars::Car& partner =
            c.partnerParked ? w.ParkedCar(c.partner, {5, 0, 0}) : w.CarInLine(c.partner, {5, 0, 0});
        w.Idle();
        // Taken by value, since it has to keep the state from before the drag for the comparison
        // after it.
        const MergeData before = w.Em().GetComponent<MergeData>(partner.Entity());
        DragOnto({-5, 0, 0}, {5, 0, 0});
        EXPECT_TRUE(events.log.empty()) << c.name;
        EXPECT_FALSE(Retired(held)) << c.name;
        w.Release();
        EXPECT_EQ(held.GetTransform().Position(), glm::vec3(-5, 0, 0)) << c.name;
        w.Idle();
        EXPECT_EQ(w.Em().GetComponent<MergeData>(partner.Entity()).DataId, before.DataId) << c.name;
        // Both cars are removed, and a frame passes, before the next case puts its own pair on the
        // same two points; leftovers would be picked or matched instead.
        held.Decommission();
        partner.Decommission();
        w.Idle();
    }
}

TEST_F(MergeTest, ThePartnerMustBeWithinTheMergeRadiusOfTheHeldCar) {
    // Cars are 1 x 1 x 2 boxes; the held car floats one unit up. The radius (2) is measured to
    // the partner's collider, so held 3.4 units beside the partner's centre (2.9 from its side)
    // is too far and 2.4 units (1.9 from its side, 1.3 above its roof) is close enough.
    Cars::Car& held = w.ParkedCar("car_a", {-8, 0, 0});
    w.ParkedCar("car_a", {5, 0, 0});
    w.Idle();
    DragOnto({-8, 0, 0}, {8.4f, 0, 0});
    EXPECT_TRUE(events.log.empty());
    // The same drag continues from the refused position, so only the distance has changed. The
    // first hold moves the car and the second sees its new Position and merges.
    w.Hold({7.4f, 0, 0});
    w.Hold({7.4f, 0, 0});
    EXPECT_EQ(events.log.size(), 2u) << ::testing::PrintToString(events.log);
    EXPECT_TRUE(Retired(held));
}

TEST_F(MergeTest, OfSeveralEqualCarsInReachOnlyTheNearestMerges) {
    w.ParkedCar("car_a", {-8, 0, 0});
    Cars::Car& nearer = w.ParkedCar("car_a", {4, 0, 0});
    Cars::Car& farther = w.ParkedCar("car_a", {4, 0, 2.5f});
    w.Idle();
    // Held at (4, 1, -0.2): touching the nearer car's roof, 1.7 from the farther one.
    DragOnto({-8, 0, 0}, {4, 0, -0.2f});
    // One car merge raises two signals, RequestVFX and MergedCar, so a size of 2 means exactly one
    // merge; merging with both cars would give 4.
    EXPECT_EQ(events.log.size(), 2u);
    w.Idle();
    EXPECT_EQ(w.Em().GetComponent<MergeData>(nearer.Entity()).DataId, ResourceIdOf("car_b"));
    EXPECT_EQ(w.Em().GetComponent<MergeData>(farther.Entity()).DataId, ResourceIdOf("car_a"));
}

// Calls the static checks directly on bare entities, with no cars or drag. Equal data alone is not
// enough: both sides need MergeData and Occupies, so the loose and bare entities are tried in both
// argument orders.
TEST_F(MergeTest, CanMergeTogetherNeedsTwoDistinctEntitiesOnSpots) {
    auto& em = w.Em();
    const auto make = [&](MergeData data, bool onSpot) {
        const ecs::Entity e = em.CreateEntity();
        em.AddComponent(e, data);
        // An empty Occupies will do, as these checks expect a match without any real spot behind
        // it.
        if (onSpot) em.AddComponent(e, Occupies{});
        return e;
    };
    const ecs::Entity a = make(MergeData(1, 2), true);
    const ecs::Entity b = make(MergeData(1, 2), true);
    const ecs::Entity loose = make(MergeData(1, 2), false);
    const ecs::Entity other = make(MergeData(3, 4), true);
    const ecs::Entity bare = em.CreateEntity();
    em.AddComponent(bare, Occupies{});
    using Merging::MergeObjectsSystem;
    EXPECT_TRUE(MergeObjectsSystem::CanMergeTogether(a, b, em));
    EXPECT_FALSE(MergeObjectsSystem::CanMergeTogether(a, a, em));
    EXPECT_FALSE(MergeObjectsSystem::CanMergeTogether(a, loose, em));
    EXPECT_FALSE(MergeObjectsSystem::CanMergeTogether(loose, a, em));
    // The same pair that was just refused passes here, which shows that the missing Occupies was
    // the only obstacle.
    EXPECT_TRUE(MergeObjectsSystem::CanMergeTogetherIgnoreOccupation(a, loose, em));
    EXPECT_FALSE(MergeObjectsSystem::CanMergeTogether(a, other, em));
    EXPECT_FALSE(MergeObjectsSystem::CanMergeTogether(a, bare, em));
    EXPECT_FALSE(MergeObjectsSystem::CanMergeTogether(bare, a, em));
}

class BuildingMergeTest : public MergeTest {
protected:
    // Two spots 12 units apart with their saved records; the level loads.
    void LoadSpots(const Buildings::BuildingSaveData& left,
                   const Buildings::BuildingSaveData& right) {
        // The saved records go in before the spots are made and the level loads, because the load
        // builds each spot's building from the record with its id. Both spot pointers stay null
        // until this has run.
        Profile::PlayerProfile::SetBuildingData(left.SpotId, left);
        Profile::PlayerProfile::SetBuildingData(right.SpotId, right);
        leftSpot = &w.SpotAt({-6, 0, 8}, left.SpotId);
        rightSpot = &w.SpotAt({6, 0, 8}, right.SpotId);
        w.LoadLevel();
        w.Idle(2);
    }
    // Reads the profile afresh on each call, so a test sees what the merge has saved rather than
    // the record it passed to LoadSpots.
    Buildings::BuildingSaveData Saved(std::int32_t id) {
        Buildings::BuildingSaveData record;
        Profile::PlayerProfile::TryGetBuildingDataFor(id, record);
        return record;
    }

    Buildings::BuildingSpot* leftSpot = nullptr;
    Buildings::BuildingSpot* rightSpot = nullptr;
};

TEST_F(BuildingMergeTest, TwoBuildingsOfAKindBecomeOneALevelHigherAndTheHeldOnesSpotLocks) {
    LoadSpots(Built(1, "kiosk", 0), Built(2, "kiosk", 2));
    Buildings::Building* held = leftSpot->Building();
    Buildings::Building* partner = rightSpot->Building();
    // Stops the test here if the load left a spot empty, since both pointers are followed below.
    ASSERT_TRUE(held && partner);
    const ecs::Entity heldEntity = held->Entity();

    // The levels differ (0 and 2) and the pair still merges: for buildings the kind has to match,
    // not the level. The kind stays the same too, so the signal names "kiosk" again.
    DragOnto({-6, 0, 8}, {6, 0, 8});
    const std::vector<std::string> expected = {"RequestVFX", "RefreshBuildingSpots",
                                               "MergedBuilding kiosk"};
    EXPECT_EQ(events.log, expected);
    ASSERT_EQ(events.effects.size(), 1u);
    EXPECT_EQ(events.effects[0].Template.get(),
              w.Record<Buildings::BuildingData>("kiosk").MergeVFX().Asset.get());
    // 0 and 2 give 3, the kind's top level.
    EXPECT_EQ(Saved(2).UpgradeLevel, 3);
    EXPECT_EQ(Profile::PlayerProfile::GetMaxUpgradeLevelFor("kiosk"), 3);
    EXPECT_EQ(rightSpot->Building(), partner);
    EXPECT_TRUE(Retired(*held));
    // The spot object lets go of its building in the merge frame; its Locked component and the
    // loss of Occupied are checked only after the next hold.
    EXPECT_FALSE(leftSpot->HasBuilding());

    w.Hold({6, 0, 8});
    EXPECT_FALSE(w.Em().Exists(heldEntity));
    EXPECT_EQ(w.Em().GetComponent<Buildings::UpgradeData>(rightSpot->Entity()).Level, 3);
    // The merged-away building's spot came back locked and not for sale, with a proper record.
    EXPECT_EQ(AllFields(Saved(1)),
              AllFields(Buildings::BuildingSaveData{1, {}, false, false, 0, false}));
    EXPECT_TRUE(w.Em().HasComponent<Buildings::Locked>(leftSpot->Entity()));
    EXPECT_FALSE(w.Em().HasComponent<Buildings::NonPurchased>(leftSpot->Entity()));
    EXPECT_FALSE(w.Em().HasComponent<Occupied>(leftSpot->Entity()));
    w.Release();
    w.Idle();
    EXPECT_EQ(events.log.size(), 3u);
}

TEST_F(BuildingMergeTest, BuildingsAtTheTopLevelMergeAndStayThere) {
    LoadSpots(Built(1, "diner", 2), Built(2, "diner", 2));  // the diner's top level is 2
    Buildings::Building* held = leftSpot->Building();
    // Unlike two car_top cars, which refuse to merge, two buildings at their top level do: the
    // held one is retired and the level stays at 2 instead of becoming 3.
    DragOnto({-6, 0, 8}, {6, 0, 8});
    EXPECT_TRUE(Retired(*held));
    EXPECT_EQ(Saved(2).UpgradeLevel, 2);
}

// Tries the pair both ways round, since the held object and the partner play different parts in a
// merge.
TEST_F(BuildingMergeTest, ACarAndABuildingNeverMerge) {
    LoadSpots(Built(1, "kiosk", 0), Built(2, "kiosk", 0));
    Cars::Car& car = w.ParkedCar("car_a", {0, 0, -6});
    w.Idle();
    DragOnto({0, 0, -6}, {6, 0, 8});
    EXPECT_TRUE(events.log.empty());
    // The release sends the car home, so that the second drag finds it at (0, 0, -6) as its target
    // and starts with nothing held.
    w.Release();
    EXPECT_EQ(car.GetTransform().Position(), glm::vec3(0, 0, -6));
    DragOnto({6, 0, 8}, {0, 0, -6});
    EXPECT_TRUE(events.log.empty());
}

}  // namespace lotmerge::interactiontest
