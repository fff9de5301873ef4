#pragma once
// The traffic world with the day rules: the day-change reset, the level conditions, reward
// detection and the marker clean-up, plus a record of what the rules raised. Tests stand in
// for path following: a car "arrives" when it carries MoveToParkingSpot and
// PathDestinationReached_Tag, as parking and path finding leave it.

#include <string>
#include <utility>
#include <vector>

#include "frame/Components.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "frame/SystemExt.h"
#include "traffic/TrafficWorld.h"

namespace lotmerge::flowtest {

inline std::vector<std::string> ConditionSystems() {
    std::vector<std::string> systems = traffictest::TrafficSystems();
    systems.insert(systems.end(),
                   {"GM.CleanupSystem", "GM.ResetStateOnDayChangeSystem",
                    "GM.Conditions.LevelConditionSystem", "Rewards.RewardDetectionSystem"});
    return systems;
}

class ConditionsWorld : public traffictest::TrafficWorld {
public:
    using Hub = SignalsFramework::Hub;

    struct Progress {
        float fraction = 0.0f;
        bool force = false;
    };

    explicit ConditionsWorld(std::vector<std::string> systems = ConditionSystems(),
                             Content::MemorySource source = traffictest::TrafficContent())
        : TrafficWorld(std::move(systems), {}, std::move(source)) {
        _subs.push_back(Hub::LevelProgressChanged.Subscribe([this](const auto& p) {
            progress.push_back({p.X1, p.X2});
        }));
        _subs.push_back(Hub::DayComplete.Subscribe([this](const rx::Unit&) { ++dayComplete; }));
        _subs.push_back(Hub::LevelComplete.Subscribe([this](const rx::Unit&) { ++levelComplete; }));
        _subs.push_back(Hub::LevelFailed.Subscribe([this](const rx::Unit&) { ++levelFailed; }));
        _subs.push_back(Hub::RewardHitAt.Subscribe(
            [this](const SignalsFramework::RewardHitData& hit) { rewards.push_back(hit); }));
    }
    ~ConditionsWorld() { EntitiesExt::SystemExt::SafeDispose(_subs); }

    // What the level spawner records for a built level: the rules see it in the next tick.
    void AnnounceLevel(std::int32_t maxCarsToSpawn, std::int32_t carsToParkToWin) {
        const ecs::Entity e = Em().CreateEntity();
        Em().AddComponent(e, GM::LevelChangedData{1, maxCarsToSpawn, carsToParkToWin});
    }
    void Start() { SignalsFramework::SignalExt::Fire(Hub::GameStarted); }
    bool Running() { return Em().HasSingleton<GM::GameRunning>(); }

    // A car that reaches its parking spot in the next tick.
    ecs::Entity ArrivingCar() {
        const ecs::Entity car = Em().CreateEntity();
        Em().AddComponent<Movement::MoveToParkingSpot>(car);
        Em().AddComponent<AI::PathDestinationReached_Tag>(car);
        return car;
    }
    // A car standing on a spot, of the tier `data`.
    ecs::Entity ParkedCar(Merging::MergeData data) {
        const ecs::Entity car = Em().CreateEntity();
        Em().AddComponent(car, data);
        Em().AddComponent(car, Parking::Occupies{Em().CreateEntity()});
        return car;
    }
    void ClearRecords() {
        progress.clear();
        rewards.clear();
        dayComplete = levelComplete = levelFailed = 0;
    }

    std::vector<Progress> progress;
    std::vector<SignalsFramework::RewardHitData> rewards;
    int dayComplete = 0;
    int levelComplete = 0;
    int levelFailed = 0;

private:
    std::vector<rx::DisposablePtr> _subs;
};

}  // namespace lotmerge::flowtest
