#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "traffic/FillParkingSpotsSystem.h"
#include "traffic/TrafficWorld.h"

namespace lotmerge::traffictest {

using Cars::CarParkingSaveData;
using HybridTransformations::Position;
using Parking::Occupied;
using Parking::Occupies;
using Profile::PlayerProfile;

class ParkingFillTest : public ::testing::Test {
protected:
    // Spots 101, 102, ... along x, 3 units apart.
    void Spots(int count) {
        for (int i = 0; i < count; ++i)
            spots.push_back(&w.SpotAt({static_cast<float>(i) * 3.0f, 0, 20}, 101 + i));
        w.Tick();
    }
    // What the level spawner leaves for one tick after building a level.
    void LoadLevel(const char* levelId) {
        const auto& level = w.Record<Levels::LevelData>(levelId);
        const ecs::Entity changed = w.Em().CreateEntity();
        w.Em().AddComponent(changed, level.AsLevelChangeData());
        w.Tick();
        w.Em().DestroyEntity(changed);
        w.Tick();  // Occupied and Occupies land
    }
    // Spot id -> the kind of the car standing on it.
    std::map<int, std::string> Parked() {
        std::map<int, std::string> out;
        for (Parking::ParkingSpot* spot : spots) {
            const auto* occupied = w.Em().TryGetComponent<Occupied>(spot->Entity());
            if (!occupied || !w.Em().Exists(occupied->By)) continue;
            EXPECT_EQ(w.Em().GetComponent<Occupies>(occupied->By).Value, spot->Entity());
            out[spot->CustomId()] =
                std::string(w.Em().GetComponent<Merging::DataId>(occupied->By).Value.View());
        }
        return out;
    }
    static std::vector<std::string> Describe(const std::vector<CarParkingSaveData>& list) {
        std::vector<std::string> out;
        for (const auto& r : list)
            out.push_back(std::to_string(r.ParkingSpotId) + " " + std::string(r.CarDataId.View()));
        return out;
    }
    std::vector<CarParkingSaveData>& DayList() { return PlayerProfile::PerDayParkingSaveData(); }

    TrafficWorld w{{"HybridTransformations.TransformContainer", "Parking.FillParkingSpotsSystem",
                    "HybridTransformations.SyncPositionToTransformSystem"}};
    std::vector<Parking::ParkingSpot*> spots;
};

TEST_F(ParkingFillTest, AFreshLevelFillsEverySpotItCanAndSavesOneRecordPerCar) {
    Spots(4);
    LoadLevel("level_no_c");  // 9 initial cars, car_c excluded from tier 1
    const auto parked = Parked();
    ASSERT_EQ(parked.size(), 4u);
    for (const auto& [id, kind] : parked)
        EXPECT_EQ(kind, "car_a") << id;
    std::vector<std::string> saved = Describe(DayList());
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved,
              (std::vector<std::string>{"101 car_a", "102 car_a", "103 car_a", "104 car_a"}));

    // The cars stand on their spots, parked: no line or movement set.
    const ecs::Entity car = w.Em().GetComponent<Occupied>(spots[0]->Entity()).By;
    EXPECT_EQ(w.PositionOf(car), spots[0]->ParkAtPosition());
    EXPECT_FALSE(w.Em().HasComponent<Movement::MoveSpeed>(car));
    EXPECT_FALSE(w.Em().HasComponent<Movement::DetectionSettings>(car));
    EXPECT_FALSE(w.Em().HasComponent<Spawning::CarLineReference>(car));
}

TEST_F(ParkingFillTest, TutorialLevelGetsTwoEqualCarsFarApartAndItsInitialCars) {
    Spots(5);
    LoadLevel("level_tutorial");  // tier 2 (car_b only), one initial car
    const auto parked = Parked();
    ASSERT_EQ(parked.size(), 3u);
    std::vector<ecs::Entity> tutorialCars;
    for (Parking::ParkingSpot* spot : spots)
        if (const auto* o = w.Em().TryGetComponent<Occupied>(spot->Entity()))
            if (w.Em().HasComponent<Tutorials::TutorialElement>(o->By))
                tutorialCars.push_back(o->By);
    ASSERT_EQ(tutorialCars.size(), 2u);
    // Spots stand on a line: the partner is the one farthest away, an end of the line (or,
    // from the middle, the first end in query order).
    const auto spotOf = [&](ecs::Entity car) {
        const ecs::Entity spot = w.Em().GetComponent<Occupies>(car).Value;
        return w.Em().GetComponent<Position>(spot).Value.x;
    };
    const float a = spotOf(tutorialCars[0]), b = spotOf(tutorialCars[1]);
    EXPECT_TRUE(a == 0.0f || a == 12.0f || b == 0.0f || b == 12.0f) << a << " " << b;
    EXPECT_GE(std::abs(a - b), 6.0f);
    for (const auto& [id, kind] : parked)
        EXPECT_EQ(kind, "car_b") << id;
    // Only the initial car is saved; the tutorial cars are not.
    ASSERT_EQ(DayList().size(), 1u);
    EXPECT_EQ(std::string(DayList()[0].CarDataId.View()), "car_b");
}

TEST_F(ParkingFillTest, NoTutorialCarsOnceTheDragTutorialIsDone) {
    Spots(3);
    auto tutorial = PlayerProfile::TutorialData();
    tutorial.CarDragComplete = true;
    PlayerProfile::SetTutorialData(tutorial);
    LoadLevel("level_tutorial");
    EXPECT_EQ(Parked().size(), 1u);
}

TEST_F(ParkingFillTest, SavedCarsComeBackAndUnusableRecordsAreReplaced) {
    Spots(5);
    DayList() = {
        {101, Text::FixedText128("car_a")},       // spot already taken by the later record
        {999, Text::FixedText128("car_a")},       // no such spot on the map
        {101, Text::FixedText128("car_c")},       // restored first: the list is walked backwards
        {102, Text::FixedText128("car_unknown")}  // no such car kind
    };
    LoadLevel("level_a");
    const auto parked = Parked();
    EXPECT_EQ(parked.size(), 4u);  // one restored, three replacements
    EXPECT_EQ(parked.at(101), "car_c");
    // The survivors keep their order; the replacements follow.
    const std::vector<std::string> saved = Describe(DayList());
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[0], "101 car_c");
    for (std::size_t i = 1; i < saved.size(); ++i) {
        const int id = std::stoi(saved[i]);
        EXPECT_NE(id, 101);
        EXPECT_EQ(parked.at(id), saved[i].substr(4));
    }
}

TEST_F(ParkingFillTest, SaveDayCarsWritesWhatStandsOnTheSpots) {
    Spots(4);
    LoadLevel("level_a");  // two initial cars
    ASSERT_EQ(Parked().size(), 2u);
    // A car on its way to a spot already holds it: it is saved as parked.
    Parking::ParkingSpot* free = nullptr;
    for (Parking::ParkingSpot* spot : spots)
        if (!w.Em().HasComponent<Occupied>(spot->Entity())) free = spot;
    Cars::Car& driving = w.StandingCar("car_c", {50, 0, 0});
    w.Tick();
    w.Em().AddComponent(free->Entity(), Occupied{driving.Entity()});
    w.Em().AddComponent(driving.Entity(), Occupies{free->Entity()});
    // A spot whose car is gone is saved as free.
    Parking::ParkingSpot* stale = nullptr;
    for (Parking::ParkingSpot* spot : spots)
        if (!w.Em().HasComponent<Occupied>(spot->Entity())) stale = spot;
    w.Em().AddComponent(stale->Entity(), Occupied{ecs::Entity{9999, 1}});

    w.System<Parking::FillParkingSpotsSystem>().SaveDayCars();
    std::vector<std::string> saved = Describe(DayList());
    std::sort(saved.begin(), saved.end());
    std::vector<std::string> expected;
    for (const auto& [id, kind] : Parked())
        if (id != stale->CustomId()) expected.push_back(std::to_string(id) + " " + kind);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(saved.size(), 3u);
}

// A car the pool cannot give is neither parked nor saved: the day list holds only cars that
// stand on a spot, so a later day restores nothing that never was.
TEST(ParkingFillWithoutCars, ACarThatCouldNotBePlacedIsNotSaved) {
    Content::MemorySource source = TrafficContent();
    source.Set("templates/car.json", R"({"name": "car", "components": []})");
    TrafficWorld w{
        {"HybridTransformations.TransformContainer", "Parking.FillParkingSpotsSystem"}, {}, source};
    for (int i = 0; i < 3; ++i)
        w.SpotAt({static_cast<float>(i) * 3.0f, 0, 20}, 101 + i);
    w.Tick();
    const std::size_t errorsBefore = log::Count(log::Level::Error);
    const ecs::Entity changed = w.Em().CreateEntity();
    w.Em().AddComponent(changed, w.Record<Levels::LevelData>("level_a").AsLevelChangeData());
    w.Tick();
    w.Em().DestroyEntity(changed);
    w.Tick();
    EXPECT_GT(log::Count(log::Level::Error), errorsBefore);  // the pool's failure is reported
    EXPECT_TRUE(PlayerProfile::PerDayParkingSaveData().empty());
    EXPECT_TRUE(w.Em().CreateEntityQuery(ecs::QueryDesc().All<Occupied>()).IsEmpty());
}

}  // namespace lotmerge::traffictest
