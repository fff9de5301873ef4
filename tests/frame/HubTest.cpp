/*
 * Exercises the global signal channels, the owners that end subscriptions, and the value types
 * sent through them. A test subscribes lambdas that record what they hear, raises the channel,
 * then compares the record at once, since delivery finishes before the raise returns. The channels
 * outlive each test, so handles go to an owner or are disposed by hand, and observer counts are
 * compared with a count taken beforehand. The last tests cover list disposal and the equality and
 * hash of reward hits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "frame/SubscriptionOwner.h"
#include "frame/SystemExt.h"

namespace lotmerge::frametest {

using SignalsFramework::AddTo;
using SignalsFramework::Hub;
using SignalsFramework::RewardHitData;
using SignalsFramework::SignalExt;
using SignalsFramework::SubscriptionOwner;

// Every test keeps its subscriptions in `subs`, so the global channels are left as found.
class HubTest : public ::testing::Test {
protected:
    // The observers capture the fixture or locals of the test by reference, so no raise may reach
    // them once the test is over. Destroying this owner disposes the handles it holds.
    SubscriptionOwner subs;
    // Labels or values in the order the observers ran, so one comparison checks both who was
    // called and when.
    std::vector<std::string> calls;
};

TEST_F(HubTest, DeliversSynchronouslyInSubscriptionOrder) {
    for (const char* name : {"a", "b", "c"})
        AddTo(Hub::DayComplete.Subscribe([this, name](rx::Unit) { calls.push_back(name); }), subs);

    SignalExt::Fire(Hub::DayComplete);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    SignalExt::Fire(Hub::DayComplete);
    EXPECT_EQ(calls.size(), 6u);
}

TEST_F(HubTest, ObserverAddedDuringDeliveryHearsOnlyTheNextRaise) {
    AddTo(Hub::LoadLevel.Subscribe([this](rx::Unit) {
        calls.push_back("outer");
        // During the first raise only the outer handle is stored, so the count is 1 and the inner
        // observer is added. The count is then 2, which keeps the second raise from adding
        // another.
        if (subs.Count() == 1)
            AddTo(Hub::LoadLevel.Subscribe([this](rx::Unit) { calls.push_back("inner"); }), subs);
    }),
          subs);

    SignalExt::Fire(Hub::LoadLevel);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    SignalExt::Fire(Hub::LoadLevel);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "inner"}));
}

TEST_F(HubTest, ObserverRemovedDuringDeliveryIsNotCalledAgain) {
    // Declared ahead of the first observer, which captures it by reference, and filled in before
    // the first raise. Raising earlier would call Dispose through a null pointer.
    rx::DisposablePtr second;
    AddTo(Hub::LevelFailed.Subscribe([&](rx::Unit) {
        calls.push_back("first");
        second->Dispose();
    }),
          subs);
    second =
        AddTo(Hub::LevelFailed.Subscribe([this](rx::Unit) { calls.push_back("second"); }), subs);

    // The first observer removes the second before its turn comes, so the second is skipped even
    // in the raise already under way. The next raise disposes the same handle again, which must do
    // nothing.
    SignalExt::Fire(Hub::LevelFailed);
    SignalExt::Fire(Hub::LevelFailed);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST_F(HubTest, DisposingTwiceIsHarmlessAndRemovesOnlyThatObserver) {
    const std::size_t before = Hub::GameStarted.ObserverCount();
    // This handle stays out of subs because the test disposes it itself.
    auto a = Hub::GameStarted.Subscribe([this](rx::Unit) { calls.push_back("a"); });
    AddTo(Hub::GameStarted.Subscribe([this](rx::Unit) { calls.push_back("b"); }), subs);

    a->Dispose();
    a->Dispose();
    // Two observers were added and one was removed. If the second Dispose removed something too,
    // the count would be back at its starting value.
    EXPECT_EQ(Hub::GameStarted.ObserverCount(), before + 1);
    SignalExt::Fire(Hub::GameStarted);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(HubTest, RaiseWithoutObserversIsDroppedNotReplayed) {
    SignalExt::Fire(Hub::SoftCurrencyChanged, 10);  // nobody listens: simply lost
    AddTo(Hub::SoftCurrencyChanged.Subscribe(
              [this](std::int64_t v) { calls.push_back(std::to_string(v)); }),
          subs);
    EXPECT_TRUE(calls.empty());

    // An int converts to the channel's int64, and large balances survive the trip.
    SignalExt::Fire(Hub::SoftCurrencyChanged, 7);
    // 5,000,000,000 is above the 32-bit limit of 4,294,967,295, so narrowing anywhere on the way
    // would change the text.
    SignalExt::Fire(Hub::SoftCurrencyChanged, std::int64_t{5'000'000'000});
    EXPECT_EQ(calls, (std::vector<std::string>{"7", "5000000000"}));
}

TEST_F(HubTest, PairChannelFireDeliversBothValues) {
    std::vector<std::pair<float, bool>> got;
    AddTo(Hub::LevelProgressChanged.Subscribe([&](const auto& d) { got.emplace_back(d.X1, d.X2); }),
          subs);

    Hub::LevelProgressChanged.Fire(0.25f, false);
    Hub::LevelProgressChanged.Fire(1.0f, true);
    ASSERT_EQ(got.size(), 2u);
    // 0.25 and 1.0 are exact in binary, so plain equality is enough.
    EXPECT_EQ(got[0], std::make_pair(0.25f, false));
    EXPECT_EQ(got[1], std::make_pair(1.0f, true));
}

TEST_F(HubTest, PayloadIsCopiedToEachObserver) {
    // The raiser's record changes while the raise is delivered (here, from the first
    // observer): every observer still gets the record as it was raised.
    SignalsFramework::RateUsTrackData sent{"level_end", 4};
    std::vector<SignalsFramework::RateUsTrackData> got;
    AddTo(Hub::TrackRateUs.Subscribe([&](const auto& d) {
        // The record is stored before the source changes, so the first entry would be right even
        // if the payload were shared. The second observer's entry is the one that would show the
        // change.
        got.push_back(d);
        sent = {"changed", 1};
    }),
          subs);
    AddTo(Hub::TrackRateUs.Subscribe([&](const auto& d) { got.push_back(d); }), subs);

    SignalExt::Fire(Hub::TrackRateUs, sent);
    ASSERT_EQ(got.size(), 2u);
    for (const auto& d : got) {
        EXPECT_EQ(d.ShowReason, "level_end");
        EXPECT_EQ(d.RateResult, 4);
    }
}

TEST(SubscriptionOwnerTest, DestructionDisposesItsHandles) {
    int heard = 0;
    const std::size_t before = Hub::BuildingSpawned.ObserverCount();
    {
        SubscriptionOwner owner;
        AddTo(Hub::BuildingSpawned.Subscribe([&](rx::Unit) { ++heard; }), owner);
        SignalExt::Fire(Hub::BuildingSpawned);
        EXPECT_EQ(Hub::BuildingSpawned.ObserverCount(), before + 1);
    }
    // The owner is gone, so this raise must not be heard: the counter stays at 1 from the raise
    // inside the block.
    SignalExt::Fire(Hub::BuildingSpawned);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Hub::BuildingSpawned.ObserverCount(), before);
}

TEST(SubscriptionOwnerTest, MovedHandlesDieWithTheNewOwner) {
    int heard = 0;
    SubscriptionOwner target;
    {
        SubscriptionOwner source;
        AddTo(Hub::RefreshBuildingSpots.Subscribe([&](rx::Unit) { ++heard; }), source);
        target = std::move(source);
    }  // the moved-from owner must not dispose what it handed over
    // The source has been destroyed by now, so being heard here proves that the subscription went
    // over to the target and survived.
    SignalExt::Fire(Hub::RefreshBuildingSpots);
    EXPECT_EQ(heard, 1);
    target.DisposeAll();
    SignalExt::Fire(Hub::RefreshBuildingSpots);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(target.Count(), 0u);
}

TEST(SystemExtTest, SafeDisposeDisposesNonNullHandlesInListOrder) {
    std::vector<int> order;
    std::vector<rx::DisposablePtr> list;
    list.push_back(std::make_shared<rx::ActionDisposable>([&] { order.push_back(1); }));
    list.push_back(nullptr);
    list.push_back(std::make_shared<rx::ActionDisposable>([&] { order.push_back(2); }));
    // Copies the pointers, not the objects, so the actions stay alive after the list is cleared
    // and their state can still be read.
    auto kept = list;  // a second reference: disposal must still happen exactly once

    EntitiesExt::SystemExt::SafeDispose(list);
    // The first call emptied the list, so this one has nothing left to run and the order stays 1,
    // 2. The null entry between the two handles is skipped.
    EntitiesExt::SystemExt::SafeDispose(list);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(std::static_pointer_cast<rx::ActionDisposable>(kept[2])->IsDisposed());
}

TEST(RewardHitDataTest, EqualAndHashedByEntityAlone) {
    const ecs::Entity car{3, 1};
    const RewardHitData a{car, {false, 10}, {1.0f, 0.0f, 2.0f}};
    const RewardHitData sameCarOtherHit{car, {true, 99}, {-5.0f, 1.0f, 0.0f}};
    // Same hit values as the first record, with only the entity's second number changed, so the
    // inequality can come from the entity alone.
    const RewardHitData otherVersion{{3, 2}, {false, 10}, {1.0f, 0.0f, 2.0f}};

    EXPECT_EQ(a, sameCarOtherHit);
    EXPECT_NE(a, otherVersion);
    // Equal records must have equal hashes for the unordered set below to find duplicates.
    EXPECT_EQ(std::hash<RewardHitData>{}(a), std::hash<ecs::Entity>{}(car));

    // The second record equals the first and is not inserted, so three values leave two entries
    // and the stored value is 10, not 99.
    std::unordered_set<RewardHitData> hits{a, sameCarOtherHit, otherVersion};
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits.find(sameCarOtherHit)->Data.Value, 10);  // the first hit is kept
}

}  // namespace lotmerge::frametest
