/*
 * Runs building spots in a simulated world and checks them against the static player profile. A
 * test writes records into the profile, places spots and loads the level, which turns the records
 * into tags, visible parts, prices and buildings. Taps and hub signals then change the profile,
 * and the spots follow a frame or two later, so most checks come after a few idle frames. The
 * purchase tests also need a started game and cover the price, the balance and the choice of kind
 * and level.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "economy/BuildingEntrance.h"
#include "interaction/InteractionWorld.h"
#include "platform/log/Log.h"

namespace lotmerge::interactiontest {

using Buildings::BuildingSaveData;
using Buildings::BuildingSpot;
using Buildings::Locked;
using Buildings::NonPurchased;
using Parking::Occupied;
using Parking::Occupies;
using Profile::PlayerProfile;

class BuildingSpotsTest : public ::testing::Test {
protected:
    // Spots in a row along x, 8 units apart, ids 1, 2, 3, ...; then the level loads.
    std::vector<BuildingSpot*> LoadSpots(int count) {
        // The spot at index i has id i + 1 and stands at x = -12 + 8i: four spots are at -12, -4,
        // 4 and 12. Records must be in the profile before this call, because the load reads them.
        std::vector<BuildingSpot*> spots;
        for (int i = 0; i < count; ++i)
            spots.push_back(&w.SpotAt({-12.0f + 8.0f * static_cast<float>(i), 0, 10}, i + 1));
        w.LoadLevel();
        w.Idle(2);  // loaded and refreshed in the first frame, their tags land in the second
        return spots;
    }
    // A missing record fails the test without stopping it, and the caller gets a default record.
    BuildingSaveData Saved(std::int32_t id) {
        BuildingSaveData record;
        EXPECT_TRUE(PlayerProfile::TryGetBuildingDataFor(id, record)) << id;
        return record;
    }
    // The argument serves just to name the component type; its value is not used.
    bool Has(const BuildingSpot& spot, auto tag) {
        return w.Em().HasComponent<decltype(tag)>(spot.Entity());
    }
    // The path starts at the spot's own object and must exist there, since the result of Find is
    // used directly.
    static bool Shown(const BuildingSpot& spot, const char* path) {
        return spot.Object().Find(path)->ActiveSelf();
    }

    // gtest builds a new fixture, and so a new world, for each test. Cases looped inside one test
    // share the world and have to clear it themselves.
    InteractionWorld w;
};

TEST_F(BuildingSpotsTest, SpotsShowTheirSavedRecords) {
    // Spot 1 is left without a record on purpose, so the three spots cover locked, for sale and
    // built.
    PlayerProfile::SetBuildingData(2, ForSale(2));
    PlayerProfile::SetBuildingData(3, Built(3, "kiosk", 1));
    const std::vector<BuildingSpot*> spots = LoadSpots(3);
    auto& em = w.Em();

    // No record: a fresh one, locked and not for sale.
    const BuildingSpot& locked = *spots[0];
    EXPECT_EQ(AllFields(Saved(1)), AllFields(BuildingSaveData{1, {}, false, false, 0, false}));
    EXPECT_TRUE(Has(locked, Locked{}));
    EXPECT_FALSE(Has(locked, NonPurchased{}));
    EXPECT_TRUE(Shown(locked, "Locked"));
    EXPECT_TRUE(Shown(locked, "Locked/Closed"));
    EXPECT_FALSE(Shown(locked, "Locked/ForSale"));
    EXPECT_FALSE(locked.HasBuilding());

    const BuildingSpot& forSale = *spots[1];
    // A spot for sale carries both tags: Locked alone means closed, Locked with NonPurchased means
    // it can be bought, and a built spot has neither.
    EXPECT_TRUE(Has(forSale, Locked{}));
    EXPECT_TRUE(Has(forSale, NonPurchased{}));
    EXPECT_FALSE(Shown(forSale, "Locked/Closed"));
    EXPECT_TRUE(Shown(forSale, "Locked/ForSale"));

    const BuildingSpot& built = *spots[2];
    ASSERT_TRUE(built.HasBuilding());
    const Buildings::Building& building = *built.Building();
    EXPECT_FALSE(Has(built, Locked{}));
    EXPECT_FALSE(Has(built, NonPurchased{}));
    EXPECT_FALSE(Shown(built, "Locked"));
    EXPECT_EQ(em.GetComponent<Buildings::UpgradeData>(built.Entity()).Level, 1);
    // Spot and building refer to each other by entity, and both directions must agree.
    EXPECT_EQ(em.GetComponent<Occupied>(built.Entity()).By, building.Entity());
    EXPECT_EQ(em.GetComponent<Occupies>(building.Entity()).Value, built.Entity());
    // The entrance marker of the model (inactive in the model, found all the same).
    ASSERT_NE(building.Entrance(), nullptr);
    // The third spot stands at x = -12 + 16 = 4 and z = 10, so the expected entrance is 2 units
    // from it along z. The position is kept on the spot's entity, not on the building's.
    EXPECT_EQ(em.GetComponent<Buildings::BuildingEntranceData>(built.Entity()).Position,
              glm::vec3(4, 0, 12));
    const auto& kiosk = w.Record<Buildings::BuildingData>("kiosk");
    EXPECT_EQ(building.Data(), &kiosk);
    const auto& mergeData = em.GetComponent<Merging::MergeData>(building.Entity());
    EXPECT_EQ(mergeData.DataId, kiosk.ResourceId());
    // A building names its own kind as the next tier, so the kind stays the same where a car's
    // record would lead to another one.
    EXPECT_EQ(mergeData.NextTierDataId, kiosk.ResourceId());
    EXPECT_EQ(building.GetTransform().Position(), glm::vec3(4, 0, 10));

    // A refresh with the same records rebuilds nothing.
    SignalsFramework::Hub::RefreshBuildingSpots.OnNext(rx::Unit{});
    w.Idle(2);
    // The address is compared, so a building replaced by another of the same kind and level would
    // normally be noticed.
    EXPECT_EQ(built.Building(), &building);
    EXPECT_TRUE(building.Object().ActiveSelf());

    // Every spot is priced for the first purchase.
    for (const BuildingSpot* spot : spots) {
        // The built spot is priced as well, and the kiosk written straight into the profile does
        // not raise the price, which follows the count of purchases.
        EXPECT_EQ(em.GetComponent<Buildings::PurchaseData>(spot->Entity()).Price, 20);
        EXPECT_EQ(spot->PurchaseText(), "20");
    }
}

TEST_F(BuildingSpotsTest, ASpotAuthoredForSaleStartsForSaleOnlyWhenTheProfileHasNoRecord) {
    PlayerProfile::SetBuildingData(2, Built(2, "kiosk", 0));
    // Both templates are authored for sale; the spots differ just in that the profile already
    // holds a record for id 2, and that record must win.
    BuildingSpot& fresh = w.SpotAt({-6, 0, 10}, 1, BuildingSpotTemplate(true));
    BuildingSpot& built = w.SpotAt({6, 0, 10}, 2, BuildingSpotTemplate(true));
    w.LoadLevel();
    w.Idle(2);
    EXPECT_EQ(Saved(1), ForSale(1));
    EXPECT_TRUE(Has(fresh, NonPurchased{}));
    EXPECT_TRUE(built.HasBuilding());
    EXPECT_EQ(Saved(2), Built(2, "kiosk", 0));
}

TEST_F(BuildingSpotsTest, ARecordOfAKindTheContentLacksPutsTheSpotUpForSale) {
    log::CaptureSink log;
    PlayerProfile::SetBuildingData(1, Built(1, "demolished_arcade", 2));
    const std::vector<BuildingSpot*> spots = LoadSpots(1);
    EXPECT_FALSE(spots[0]->HasBuilding());
    EXPECT_TRUE(Has(*spots[0], NonPurchased{}));
    // The record itself is rewritten, not just what the spot shows, so the unknown kind is gone
    // from the spot's saved data.
    EXPECT_EQ(Saved(1), ForSale(1));
    EXPECT_EQ(log.CountAt(log::Level::Warning), 1u);
    EXPECT_TRUE(log.Contains(log::Level::Warning, "demolished_arcade"));
    EXPECT_EQ(log.CountAt(log::Level::Error), 0u);
    // The kind's best level stays in the profile, in case the kind comes back.
    EXPECT_EQ(PlayerProfile::GetMaxUpgradeLevelFor("demolished_arcade"), 2);
}

TEST_F(BuildingSpotsTest, ACompletedDayPutsOneLockedSpotUpForSale) {
    PlayerProfile::SetBuildingData(1, ForSale(1));
    PlayerProfile::SetBuildingData(2, Built(2, "kiosk", 0));
    const std::vector<BuildingSpot*> spots = LoadSpots(4);
    SignalsFramework::Hub::DayComplete.OnNext(rx::Unit{});
    // Only spots 3 and 4 were locked and not for sale; one of them is now.
    EXPECT_EQ(Saved(1), ForSale(1));
    EXPECT_EQ(Saved(2), Built(2, "kiosk", 0));
    // Adds two comparisons, each 0 or 1. Either spot may be picked, so the test accepts both but
    // demands a sum of exactly 1.
    const int unlocked = (Saved(3) == ForSale(3)) + (Saved(4) == ForSale(4));
    EXPECT_EQ(unlocked, 1);
    const BuildingSpot& chosen = Saved(3) == ForSale(3) ? *spots[2] : *spots[3];
    EXPECT_FALSE(Has(chosen, NonPurchased{}));  // shown at the next refresh

    // Completing the day changed the record alone; loading the next day makes the spot show it.
    SignalsFramework::Hub::LoadNextDay.OnNext(rx::Unit{});
    w.Idle(2);
    EXPECT_TRUE(Has(chosen, NonPurchased{}));
    EXPECT_TRUE(Shown(chosen, "Locked/ForSale"));
}

class PurchaseTest : public BuildingSpotsTest {
protected:
    // Taps buy nothing while the game is stopped, so the purchase tests start it before they load
    // any spots.
    void SetUp() override { w.StartGame(); }
    // Taps the spot and lets the purchase show.
    void TapSpot(const BuildingSpot& spot) {
        w.Tap(spot.TargetPosition());
        // Tags, prices and the building follow the tap with a delay, so checks made straight after
        // it would still see the old state.
        w.Idle(2);
    }
};

TEST_F(PurchaseTest, EachPurchaseRaisesThePriceAndAShortBalanceBuysNothing) {
    for (int id = 1; id <= 4; ++id)
        PlayerProfile::SetBuildingData(id, ForSale(id));
    PlayerProfile::SetSoftCurrency(100);
    const std::vector<BuildingSpot*> spots = LoadSpots(4);
    std::size_t spawned = 0;
    // Subscribed after the load, so the count holds just the buildings that the purchases bring.
    auto sub =
        SignalsFramework::Hub::BuildingSpawned.Subscribe([&](const rx::Unit&) { ++spawned; });

    struct Step {
        int spot;
        std::int64_t coinsAfter;
        std::int32_t priceAfter;
    };
    // 20, 30, 40: then 50 is more than the 10 coins left.
    const Step steps[] = {{0, 80, 30}, {1, 50, 40}, {2, 10, 50}, {3, 10, 50}};
    std::set<std::string> kinds;
    for (const Step& s : steps) {
        TapSpot(*spots[s.spot]);
        EXPECT_EQ(PlayerProfile::SoftCurrency(), s.coinsAfter) << s.spot;
        EXPECT_EQ(w.Em().GetComponent<Buildings::PurchaseData>(spots[s.spot]->Entity()).Price,
                  s.priceAfter)
            << s.spot;
        if (spots[s.spot]->HasBuilding()) kinds.insert(Saved(s.spot + 1).BuildingDataId.ToString());
    }
    // The callback holds a reference to the local counter, so it is disposed before the counter
    // goes out of scope.
    sub->Dispose();
    EXPECT_EQ(spawned, 3u);
    EXPECT_EQ(PlayerProfile::TotalBuildingsPurchased(), 3);
    EXPECT_FALSE(spots[3]->HasBuilding());
    EXPECT_TRUE(Has(*spots[3], NonPurchased{}));
    // With two or more free spots every purchase brought a kind never owned before.
    EXPECT_EQ(kinds, (std::set<std::string>{"kiosk", "diner", "cinema"}));
    // A bought building appears with its record's level and the flag is spent.
    const BuildingSaveData bought = Saved(1);
    // A purchase turns the record from for sale into purchased; the two flags must not both stay
    // set.
    EXPECT_TRUE(bought.IsPurchased);
    EXPECT_FALSE(bought.CanBePurchased);
    EXPECT_FALSE(bought.PlaySpawnAnim);
    EXPECT_TRUE(Has(*spots[0], Occupied{}));
}

// A purchase count from a save so large that the price passes the int32 range costs the most a
// price can say: never a wrapped, negative price that pays the buyer.
TEST_F(PurchaseTest, APriceBeyondTheRangeSaturatesAndBuysNothing) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    PlayerProfile::SetBuildingData(1, ForSale(1));
    PlayerProfile::SetSoftCurrency(1000);
    const std::vector<BuildingSpot*> spots = LoadSpots(1);
    // The price is 20 + 10 per purchase. For kMax / 10 = 214748364 that gives 2147483660, just
    // past the limit of 2147483647; the other two counts are far beyond it, and kMax also leaves
    // no room to add one to the count.
    for (const std::int32_t purchased : {kMax / 10, kMax - 1, kMax}) {
        PlayerProfile::SetTotalBuildingsPurchased(purchased);
        // The count was set straight in the profile, so a refresh is needed before the spot shows
        // the new price.
        SignalsFramework::Hub::RefreshBuildingSpots.OnNext(rx::Unit{});
        w.Idle(2);
        EXPECT_EQ(w.Em().GetComponent<Buildings::PurchaseData>(spots[0]->Entity()).Price, kMax)
            << purchased;
        TapSpot(*spots[0]);
        EXPECT_EQ(PlayerProfile::SoftCurrency(), 1000) << purchased;
        EXPECT_FALSE(spots[0]->HasBuilding()) << purchased;
        // A refused purchase must not raise the count either, as that would move the price without
        // a sale.
        EXPECT_EQ(PlayerProfile::TotalBuildingsPurchased(), purchased);
    }
}

TEST_F(PurchaseTest, TapsInConsecutiveFramesBuyOnceAndPayTheRisenPrice) {
    // The spots' tags and prices follow a purchase only a frame or two later; the purchase
    // must not wait for them.
    struct Case {
        const char* name;
        std::vector<int> taps;  // spots tapped in frames one after another
        std::int64_t coinsAfter;
        std::int32_t purchases;
    };
    // From 1000 coins, one purchase leaves 980, two leave 1000 - 20 - 30 = 950 and three leave
    // 1000 - 20 - 30 - 40 = 910. Paying a price not yet refreshed would give 960 for two.
    const Case cases[] = {
        {"one spot twice: bought once", {0, 0}, 980, 1},
        {"two spots: 20, then 30", {0, 1}, 950, 2},
        {"three spots: 20, 30, 40", {0, 1, 2}, 910, 3},
    };
    for (const Case& c : cases) {
        // The cases share one world, so the pooled objects of the last case go back first, then
        // the profile is reset and filled, and the spots are loaded last so that they read the new
        // records.
        Pooling::PoolingExt::ForceDecommissionAll();
        PlayerProfile::ResetOnReload();
        for (int id = 1; id <= 3; ++id)
            PlayerProfile::SetBuildingData(id, ForSale(id));
        PlayerProfile::SetTotalBuildingsPurchased(0);
        PlayerProfile::SetSoftCurrency(1000);
        const std::vector<BuildingSpot*> spots = LoadSpots(3);
        // No idle frames between the taps, unlike TapSpot: the second tap arrives while the spots
        // may still show the state before the first purchase.
        for (int spot : c.taps)
            w.Tap(spots[spot]->TargetPosition());
        w.Idle(3);
        EXPECT_EQ(PlayerProfile::SoftCurrency(), c.coinsAfter) << c.name;
        EXPECT_EQ(PlayerProfile::TotalBuildingsPurchased(), c.purchases) << c.name;
        // Every kind the profile counts as owned stands on a spot.
        std::set<std::string> standing;
        // Kinds are gathered from the buildings that really stand, not from the records. A set of
        // as many kinds as purchases also shows that no kind was bought twice.
        for (const BuildingSpot* spot : spots)
            if (spot->HasBuilding())
                standing.insert(std::string(spot->Building()->Data()->StringId()));
        std::set<std::string> owned;
        for (const auto& [kind, level] : PlayerProfile::BuildingUpgradeLevels())
            owned.insert(kind.ToString());
        EXPECT_EQ(standing.size(), static_cast<std::size_t>(c.purchases)) << c.name;
        // A kind that was paid for and counted as owned, but whose building was replaced or did
        // not appear, would make the two sets differ.
        EXPECT_EQ(owned, standing) << c.name;
    }
}

TEST_F(PurchaseTest, TapsOnSpotsThatAreNotForSaleBuyNothing) {
    PlayerProfile::SetBuildingData(2, Built(2, "kiosk", 0));
    PlayerProfile::SetSoftCurrency(1000);
    const std::vector<BuildingSpot*> spots = LoadSpots(2);
    TapSpot(*spots[0]);  // locked
    TapSpot(*spots[1]);  // built
    // The two spots stand at z = 10, far from this point, so the tap hits neither.
    w.Tap({0, 0, -20});  // bare ground
    w.Idle(2);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 1000);
    EXPECT_EQ(PlayerProfile::TotalBuildingsPurchased(), 0);

    // Nor does a tap on a spot for sale while no day is running.
    PlayerProfile::SetBuildingData(1, ForSale(1));
    SignalsFramework::Hub::RefreshBuildingSpots.OnNext(rx::Unit{});
    w.Idle(2);
    w.StopGame();
    TapSpot(*spots[0]);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 1000);
    // The same tap on the same spot now buys for 20, which shows that the stopped game, and not
    // the spot, was the reason for the refusal above.
    w.StartGame();
    TapSpot(*spots[0]);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 980);
}

TEST_F(PurchaseTest, TheKindAndLevelFollowWhatIsOwned) {
    // The purchase is made on the last spot. A case with oneBuilt needs kiosk as the first entry
    // of owned, since spot 1 takes its level from there.
    struct Case {
        const char* name;
        int spots;                                       // all for sale but one when `built`
        std::vector<std::pair<const char*, int>> owned;  // best levels before the purchase
        bool oneBuilt;                                   // spot 1 holds a kiosk
        const char* kind;                                // expected; null: any never-owned
        std::int32_t level;
    };
    // The number of free spots decides the rule. With one free, kiosk 3 and diner 2 are at their
    // top, so the new kind cinema comes at 4; with kiosk at 1 the lowest owned kind comes instead,
    // and cinema stays out. With two free and all kinds owned, the lowest best level wins: diner 1
    // against kiosk 2 and cinema 3.
    const std::vector<Case> cases = {
        {"all owned, two free: the lowest best level",
         3,
         {{"kiosk", 2}, {"diner", 1}, {"cinema", 3}},
         false,
         "diner",
         1},
        {"all owned, equal lowest levels: the kind recorded first",
         3,
         {{"kiosk", 2}, {"diner", 1}, {"cinema", 1}},
         false,
         "diner",
         1},
        {"one spot, nothing owned: a new kind at its top level", 1, {}, false, nullptr, -1},
        {"one free, owned at their top: cinema at 4",
         2,
         {{"kiosk", 3}, {"diner", 2}},
         true,
         "cinema",
         4},
        {"one free, not all at their top: the lowest",
         2,
         {{"kiosk", 1}, {"diner", 2}},
         true,
         "kiosk",
         1},
    };
    for (const Case& c : cases) {
        Pooling::PoolingExt::ForceDecommissionAll();
        PlayerProfile::ResetOnReload();
        // Levels are recorded in the order of the list, which matters for the case where diner and
        // cinema tie at 1 and the earlier one must win.
        for (const auto& [kind, level] : c.owned)
            PlayerProfile::TrackUpgradeLevelFor(kind, level);
        for (int id = 1; id <= c.spots; ++id)
            PlayerProfile::SetBuildingData(
                id, c.oneBuilt && id == 1 ? Built(id, "kiosk", c.owned[0].second) : ForSale(id));
        // Enough for the one purchase of each case: even if the count carried over, the fifth
        // would cost 20 + 4 * 10 = 60.
        PlayerProfile::SetSoftCurrency(100);
        const std::vector<BuildingSpot*> spots = LoadSpots(c.spots);
        TapSpot(*spots.back());
        // Ids start at 1, so the last spot's id equals the number of spots.
        const BuildingSaveData bought = Saved(c.spots);
        ASSERT_TRUE(bought.IsPurchased) << c.name;
        if (c.kind) {
            EXPECT_EQ(bought.BuildingDataId.View(), c.kind) << c.name;
            EXPECT_EQ(bought.UpgradeLevel, c.level) << c.name;
        } else {
            const Buildings::BuildingData* data = nullptr;
            // Any kind may come here, so the expected level is looked up in the record of the kind
            // that did; the -1 in the case is not used.
            ASSERT_TRUE(Persistence::RecordLookupExt::TryGetRecord(bought.BuildingDataId, data));
            EXPECT_EQ(bought.UpgradeLevel, data->MaxUpgradeLevel()) << c.name;
        }
        EXPECT_EQ(spots.back()->Building()->Data()->StringId(), bought.BuildingDataId.View())
            << c.name;
    }
}

}  // namespace lotmerge::interactiontest
