/*
 * Keeps a running count of parked cars and compares it with the loaded level's numbers to choose
 * at most one end signal per tick. OnUpdate first takes over a newly loaded level, then stops
 * unless a day runs, then adds the new arrivals and tests the outcomes. Evaluate serves both the
 * forced reports after a reset and the plain report of a running tick.
 */
#include "flow/LevelConditionSystem.h"

#include <vector>

#include "economy/Building.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"
#include "traffic/CarSpawnerSystem.h"
#include "traffic/ParkingSpot.h"

namespace lotmerge::GM::Conditions {

using Profile::PlayerProfile;
using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

void LevelConditionSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.AlwaysUpdate();
}

void LevelConditionSystem::OnCreate() {
    // Excluding buildings leaves the mergeable entities that occupy a spot and are not buildings.
    _mergeableQuery = GetEntityQuery(ecs::QueryDesc()
                                         .ReadOnly<Merging::MergeData, Parking::Occupies>()
                                         .None<ecs::Managed<Buildings::Building>>());
    _freeSpotsQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<ecs::Managed<Parking::ParkingSpot>>().None<Parking::Occupied>());
    _levelChangedQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<LevelChangedData>());
    // Made through the entity manager: whether a day runs must not decide whether this runs.
    _gameRunningQuery = EntityManager().CreateEntityQuery(ecs::QueryDesc().ReadOnly<GameRunning>());
    _carsReachedParkingQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<Movement::MoveToParkingSpot, AI::PathDestinationReached_Tag>());
    // Leaving out cars that have reached the end of their path keeps this query apart from the one
    // above, so one car cannot count in both in the same tick.
    _carsMovingSelectedQuery =
        GetEntityQuery(ecs::QueryDesc()
                           .ReadOnly<Movement::MoveToParkingSpot, Merging::Selected>()
                           .None<AI::PathDestinationReached_Tag>());
    _carsMovingToSpotQuery =
        GetEntityQuery(ecs::QueryDesc().ReadOnly<Movement::MoveToParkingSpot>());
    _carsInLineQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<Spawning::CarLineReference>());
    _parkedCars = 0;
    _spawnerSystem = &GetWorld().GetOrCreateSystem<Spawning::CarSpawnerSystem>();
}

void LevelConditionSystem::OnDestroy() {
    _parkedCars = 0;
}

void LevelConditionSystem::ResetCondition() {
    _parkedCars = 0;
    Evaluate(true);
}

// With 3 cars parked and 12 needed this reports 0.25; the value is not capped, so 13 of 12 gives
// more than 1.
float LevelConditionSystem::Evaluate(bool force) {
    // A target of 0 gives NaN or infinity here; content checks refuse such a level.
    const float x =
        static_cast<float>(_parkedCars) / static_cast<float>(_levelData.CarsToParkToWin);
    Hub::LevelProgressChanged.Fire(x, force);
    return x;
}

bool LevelConditionSystem::CanAnyParkedCarsMerge() const {
    std::vector<Merging::MergeData> parked;
    _mergeableQuery.ForEach([&](ecs::Entity, const Merging::MergeData& data,
                                const Parking::Occupies&) { parked.push_back(data); });
    // Tries each pair in both orders, so the answer does not depend on CanMergeWith being
    // symmetric.
    for (std::size_t i = 0; i < parked.size(); ++i)
        for (std::size_t j = 0; j < parked.size(); ++j)
            if (i != j && parked[i].CanMergeWith(parked[j])) return true;
    return false;
}

// The profile is changed before the signal is raised, so listeners already see the new progress. A
// current level of -1 lets the next load choose.
void LevelConditionSystem::CompleteLevel() {
    PlayerProfile::SetCurrentLevel(-1);
    PlayerProfile::SetProgressDay(PlayerProfile::ProgressDay() + 1);
    PlayerProfile::ClearDayData();
    SignalExt::Fire(Hub::LevelComplete);
}

void LevelConditionSystem::OnUpdate() {
    if (!_levelChangedQuery.IsEmpty()) {
        // Two loads before one tick leave two markers: the later load is the level now built.
        _levelChangedQuery.ForEach(
            [&](ecs::Entity, const LevelChangedData& data) { _levelData = data; });
        _parkedCars = 0;
        Evaluate(true);
        return;
    }
    if (!IsGameRunning()) return;

    // The counts are added in each running tick, so a car has to leave these queries after one
    // tick or it is counted again.
    _parkedCars += _carsReachedParkingQuery.CalculateEntityCount();
    _parkedCars += _carsMovingSelectedQuery.CalculateEntityCount();
    const float x = Evaluate(false);

    if (_carsMovingToSpotQuery.IsEmpty() && _freeSpotsQuery.IsEmpty() && !CanAnyParkedCarsMerge()) {
        CompleteLevel();
        return;
    }
    if (x >= 1.0f) {
        SignalExt::Fire(Hub::DayComplete);
        return;
    }
    if (_spawnerSystem->TotalCarsSpawned() >= _levelData.MaxCarsToSpawn &&
        _carsInLineQuery.IsEmpty())
        SignalExt::Fire(Hub::LevelFailed);
}

}  // namespace lotmerge::GM::Conditions

LOTMERGE_REGISTER_SYSTEM(lotmerge::GM::Conditions::LevelConditionSystem);
