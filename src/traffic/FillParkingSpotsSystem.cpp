/*
 * Builds the stock of parked cars for a newly loaded level and later records it in the profile.
 * OnUpdate collects the free spots into a SpotMap and the level's allowed kinds into _carsToSpawn,
 * then runs the tutorial, restore and random steps on that same map. Occupied is only recorded in
 * a command buffer, so within the update a taken spot is known by its absence from the map. Each
 * step therefore has to erase the spots it uses. The day list is the profile's own vector, edited
 * in place by the restore and random steps and rebuilt by SaveDayCars.
 */
#include "traffic/FillParkingSpotsSystem.h"

#include <limits>

#include "content/lookup/RecordLookupExt.h"
#include "content/records/CarData.h"
#include "content/records/LevelData.h"
#include "content/tiering/EntityTier.h"
#include "content/tiering/TieredEntityTable.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "support/pooling/PoolingExt.h"
#include "traffic/Car.h"
#include "traffic/ParkingSpot.h"
#include "traffic/TrafficSettings.h"

namespace lotmerge::Parking {

using Cars::CarData;
using Cars::CarParkingSaveData;
using HybridTransformations::Position;
using HybridTransformations::Rotation;
using Persistence::RecordLookupExt;

void FillParkingSpotsSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

void FillParkingSpotsSystem::OnCreate() {
    _spotsQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<ecs::Managed<ParkingSpot>, Position>().None<Occupied>());
    _occupiedSpotsQuery =
        GetEntityQuery(ecs::QueryDesc().ReadOnly<ecs::Managed<ParkingSpot>, Position, Occupied>());
    _nextFrameECBSystem =
        &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    RequireForUpdate<GM::LevelChangedData>();
}

void FillParkingSpotsSystem::OnUpdate() {
    ecs::EntityManager& em = EntityManager();
    GM::LevelChangedData changed;
    if (!em.TryGetSingleton(changed)) return;
    const auto* level = RecordLookupExt::GetRecord<Levels::LevelData>(changed.LevelId);
    if (!level) {
        log::Error("FillParkingSpotsSystem:: no level record with resource id {}", changed.LevelId);
        return;
    }
    auto& ecb = _nextFrameECBSystem->CreateCommandBuffer();
    std::vector<CarParkingSaveData>& dayList = Profile::PlayerProfile::PerDayParkingSaveData();

    const std::vector<ecs::Entity> freeSpots = _spotsQuery.ToEntityArray();
    // Spots without a SceneObjectId share key 0. When several spots have one key, the last one
    // seen is kept and the key enters the order list once, so the map offers one spot per id.
    SpotMap map;
    for (ecs::Entity spot : freeSpots) {
        const auto* id = em.TryGetComponent<Levels::SceneObjectId>(spot);
        const std::int32_t key = id ? id->Value : 0;
        if (!map.spots.contains(key)) map.order.push_back(key);
        map.spots[key] = spot;
    }

    // The table outlives the update and is readable through CarsToSpawn, so the previous level's
    // kinds have to go first.
    _carsToSpawn.Clear();
    const Tiering::TieredEntityTable* table = Cars::TrafficSettings::Game().CarTable();
    const Tiering::EntityTier* tier = nullptr;
    if (table && table->TryFindTier(level->InitialSpawnTier(), tier)) {
        const auto& excluded = level->ExcludedCarsFromSpawning();
        for (const Tiering::WeightedRecord& entry : tier->WeightedObjects()) {
            const auto* car = dynamic_cast<const CarData*>(entry.Record);
            if (car && !excluded.contains(car)) _carsToSpawn.Add(entry.Weight, car);
        }
    } else {
        // The table stays empty here, so the random and tutorial steps find no kind to roll. Saved
        // cars can still be restored, because their kinds are looked up by record id.
        log::Warning("FillParkingSpotsSystem:: the car table has no tier {} for level {}",
                     level->InitialSpawnTier(), level->StringId());
    }

    // Runs before the restore, so the pair is chosen from all free spots. A saved entry for one of
    // the two spots then no longer finds it in the map and is dropped.
    if (!Profile::PlayerProfile::TutorialData().CarDragComplete && level->HasTutorial())
        PlaceTutorialCars(freeSpots, map, ecb);

    // Tutorial cars are not written to the day list, so an empty list still leads to the full
    // initial number of random cars on top of them.
    if (dayList.empty()) {
        PlaceRandomCars(level->InitialCarsOnParking(), map, ecb);
    } else {
        const std::int32_t dropped = RestoreDayCars(map, ecb);
        if (dropped > 0) PlaceRandomCars(dropped, map, ecb);
    }
}

// Picks one spot at random, then the spot farthest from it, and puts two cars of a single rolled
// kind there. With fewer than two free spots, or no kind to roll, it leaves the map untouched for
// the steps that follow.
void FillParkingSpotsSystem::PlaceTutorialCars(const std::vector<ecs::Entity>& freeSpots,
                                               SpotMap& map, ecs::EntityCommandBuffer& ecb) {
    if (freeSpots.size() < 2) {
        log::Warning(
            "FillParkingSpotsSystem:: the tutorial needs two free parking spots, the "
            "level has {}",
            freeSpots.size());
        return;
    }
    ecs::EntityManager& em = EntityManager();
    std::vector<ecs::Entity> spots = freeSpots;
    const auto index = static_cast<std::size_t>(random::Range(0, static_cast<int>(spots.size())));
    const ecs::Entity a = spots[index];
    // Takes the chosen spot out by overwriting it with the last one, so the search below cannot
    // pair it with itself.
    spots[index] = spots.back();
    spots.pop_back();
    const glm::vec3 posA = em.GetComponent<Position>(a).Value;
    ecs::Entity b = spots.front();
    // Starting below any squared distance lets the first spot win even at distance 0. Squared
    // values are enough for comparing, e.g. offsets (3,0,4) and (0,0,6) compare as 25 and 36.
    float farthest = -std::numeric_limits<float>::infinity();
    for (ecs::Entity spot : spots) {
        const glm::vec3 d = em.GetComponent<Position>(spot).Value - posA;
        const float distanceSqr = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distanceSqr > farthest) {
            farthest = distanceSqr;
            b = spot;
        }
    }
    const CarData* kind = _carsToSpawn.Roll();
    if (!kind) return;
    for (ecs::Entity spot : {a, b}) {
        const ecs::Entity car = PlaceCar(*kind, spot, ecb);
        if (!car.IsNull()) ecb.AddComponent<Tutorials::TutorialElement>(car);
        const auto* id = em.TryGetComponent<Levels::SceneObjectId>(spot);
        map.spots.erase(id ? id->Value : 0);
    }
}

// Places each saved car whose spot is still in the map and whose kind still has a record, and
// erases the other entries from the profile's list. Returns how many were erased: with 5 entries
// of which 2 fail, 3 remain, and the caller asks for 2 random cars, which append their own
// records.
std::int32_t FillParkingSpotsSystem::RestoreDayCars(SpotMap& map, ecs::EntityCommandBuffer& ecb) {
    std::vector<CarParkingSaveData>& dayList = Profile::PlayerProfile::PerDayParkingSaveData();
    std::int32_t dropped = 0;
    // Goes from the back so that erasing entry i shifts only entries already handled. If two
    // entries name one spot, the later one gets it and the earlier one is dropped.
    for (std::size_t i = dayList.size(); i-- > 0;) {
        const CarParkingSaveData& entry = dayList[i];
        const auto spot = map.spots.find(entry.ParkingSpotId);
        const CarData* kind = nullptr;
        if (spot != map.spots.end() && RecordLookupExt::TryGetRecord(entry.CarDataId, kind)) {
            PlaceCar(*kind, spot->second, ecb);
            map.spots.erase(spot);
        } else {
            dayList.erase(dayList.begin() + static_cast<std::ptrdiff_t>(i));
            ++dropped;
        }
    }
    return dropped;
}

// Fills up to count spots, each drawn at random from those left in the map, and adds a day record
// for each car placed. It ends early when the spots run out, so a count of 10 with 4 free spots
// places at most 4.
void FillParkingSpotsSystem::PlaceRandomCars(std::int32_t count, SpotMap& map,
                                             ecs::EntityCommandBuffer& ecb) {
    if (count <= 0) return;
    std::vector<CarParkingSaveData>& dayList = Profile::PlayerProfile::PerDayParkingSaveData();
    std::vector<std::int32_t> ids;
    // Walks the order list because an unordered_map has no defined iteration order; the same
    // random draws then lead to the same spots.
    for (std::int32_t id : map.order)
        if (map.spots.contains(id)) ids.push_back(id);
    std::int32_t placed = 0;
    while (!ids.empty() && placed < count) {
        const auto index = static_cast<std::size_t>(random::Range(0, static_cast<int>(ids.size())));
        const std::int32_t id = ids[index];
        ids[index] = ids.back();
        ids.pop_back();
        const ecs::Entity spot = map.spots.at(id);
        map.spots.erase(id);
        const CarData* kind = _carsToSpawn.Roll();
        // Nothing to roll: the level's initial tier has no kinds (reported by the table).
        if (!kind) return;
        // A car the pool could not give is not saved: the pool will not do better for the
        // next spot in this tick (the failure is logged once).
        if (PlaceCar(*kind, spot, ecb).IsNull()) return;
        dayList.push_back(CarParkingSaveData{id, kind->Id()});
        ++placed;
    }
}

// Takes a pooled car, gives it the kind's merge data and model at the spot's pose, and links car
// and spot. The car itself is set up at once, while the link waits for the buffer's playback.
ecs::Entity FillParkingSpotsSystem::PlaceCar(const CarData& kind, ecs::Entity spot,
                                             ecs::EntityCommandBuffer& ecb) {
    const auto& carTemplate = Cars::TrafficSettings::Game().CarTemplate();
    Cars::Car* car = Pooling::PoolingExt::Pool<Cars::Car>(carTemplate.Asset);
    if (!car || car->Entity().IsNull()) {
        log::Error("FillParkingSpotsSystem:: cannot take a car from the pool (car template '{}')",
                   carTemplate.Path);
        // A car without an entity cannot be linked to a spot, so it goes back to the pool.
        if (car) car->Decommission();
        return ecs::Entity::Null();
    }
    ecs::EntityManager& em = EntityManager();
    car->SetupMergeData(kind);
    car->SetPositionRotation(em.GetComponent<Position>(spot).Value,
                             em.GetComponent<Rotation>(spot).Value);
    car->SetupModel(kind, false);
    const ecs::Entity carEntity = car->Entity();
    // The two components point at each other and are added as a pair: the spot names its car, the
    // car names its spot.
    ecb.AddComponent(spot, Occupied{carEntity});
    ecb.AddComponent(carEntity, Occupies{spot});
    ++_carsPlacedInRun;
    return carEntity;
}

// Starts from an empty list, so cars that left their spots since the last save vanish from it.
// ParkingSystem marks a spot Occupied when it sends a car there, so a car still on its way is
// recorded as well if its DataId names a car kind.
void FillParkingSpotsSystem::SaveDayCars() {
    std::vector<CarParkingSaveData>& dayList = Profile::PlayerProfile::PerDayParkingSaveData();
    dayList.clear();
    ecs::EntityManager& em = EntityManager();
    _occupiedSpotsQuery.ForEach([&](ecs::Entity spot, const Occupied& occupied) {
        const auto* dataId = em.TryGetComponent<Merging::DataId>(occupied.By);
        const CarData* kind = nullptr;
        // A spot whose car is gone or is not a car kind is saved as free.
        if (!dataId || !RecordLookupExt::TryGetRecord(dataId->Value, kind)) return;
        const auto* id = em.TryGetComponent<Levels::SceneObjectId>(spot);
        dayList.push_back(CarParkingSaveData{id ? id->Value : 0, kind->Id()});
    });
}

}  // namespace lotmerge::Parking

LOTMERGE_REGISTER_SYSTEM(lotmerge::Parking::FillParkingSpotsSystem);
