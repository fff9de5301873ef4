#pragma once
// Decides when a day is complete, when the level is won and when it is failed. It counts the
// cars that reach their parking spot (or are picked up on the way) during the day, reports the
// day's completion fraction on LevelProgressChanged in every running tick, and raises
// DayComplete, LevelComplete or LevelFailed. Per running tick, in this order: the level is won
// when no car heads for a spot, no parking spot is free and no two parked cars can merge; else
// the day completes once the day's quota has parked; else the level fails once the day's cars
// have all spawned and no car is left in a line. A level load resets the count and shows 0.

#include <cstdint>

#include "frame/components/Singletons.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::Spawning {
class CarSpawnerSystem;
}

namespace lotmerge::GM::Conditions {

class LevelConditionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // A new day: the day's count goes back to 0 and the progress bars are told at once.
    void ResetCondition();

    bool IsGameRunning() const { return !_gameRunningQuery.IsEmpty(); }
    std::int32_t ParkedCars() const { return _parkedCars; }
    const LevelChangedData& LevelData() const { return _levelData; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Raises LevelProgressChanged with the day's fraction (32-bit) and returns it.
    float Evaluate(bool force);
    bool CanAnyParkedCarsMerge() const;
    void CompleteLevel();

    ecs::EntityQuery _mergeableQuery;
    ecs::EntityQuery _freeSpotsQuery;
    ecs::EntityQuery _levelChangedQuery;
    ecs::EntityQuery _gameRunningQuery;
    ecs::EntityQuery _carsReachedParkingQuery;
    ecs::EntityQuery _carsMovingSelectedQuery;
    ecs::EntityQuery _carsMovingToSpotQuery;
    ecs::EntityQuery _carsInLineQuery;
    LevelChangedData _levelData;
    std::int32_t _parkedCars = 0;
    Spawning::CarSpawnerSystem* _spawnerSystem = nullptr;
};

}  // namespace lotmerge::GM::Conditions
