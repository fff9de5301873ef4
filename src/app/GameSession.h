#pragma once
// The real game as both front ends run it: the engine and the game application, the pointer
// fed once per frame (from the window, from a script, or both), --autostart, and what the
// report and the developer overlay read (frame times, hub raises, the player's progress).

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Bot.h"
#include "app/RunOptions.h"
#include "app/ScreenButtons.h"
#include "app/report/HubEventCounter.h"
#include "app/report/TickStatistics.h"
#include "app/script/ScriptPlayer.h"
#include "flow/TutorialSaveData.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerEvents.h"
#include "platform/storage/FolderLock.h"
#include "root/GameApplication.h"

namespace lotmerge::ecs {
class World;
}
namespace lotmerge::scene {
class Scene;
}
namespace lotmerge::Spawning {
class CarSpawnerSystem;
}
namespace lotmerge::ParkingSpots {
class StopAtParkingSpotSystem;
}
namespace lotmerge::Visitors {
class VisitorSpawningSystem;
}
namespace lotmerge::Rewards {
class RewardDetectionSystem;
}

namespace lotmerge::Parking {
class FillParkingSpotsSystem;
}

namespace lotmerge::app {

// The run as it stood in the frame a day ended (completed, won or failed), for the report's
// day-by-day figures.
struct DaySample {
    std::string end;  // the channel that ended it: DayComplete, LevelComplete or LevelFailed
    int frame = 0;
    std::int32_t levelIndex = 0;
    std::int32_t progressDay = 0;
    std::int64_t softCurrency = 0;
    std::int64_t coinsCredited = 0;  // since the run began, as the ledger below
    std::int64_t coinsSpent = 0;
    std::int64_t merges = 0;  // cars and buildings, since the run began
    std::int64_t buildingsPurchased = 0;
    std::size_t entities = 0;
    std::size_t poolInUse = 0;  // over every template
};

// What the run has come to: read live while the game runs, kept as it was at Stop.
struct RunProgress {
    std::int32_t levelIndex = 0;
    std::int32_t progressDay = 0;
    std::int64_t softCurrency = 0;
    std::int64_t carsSpawned = 0;  // over the whole run, across days
    std::int64_t carsParked = 0;   // over the whole run, across days
    // The cars' accounting: placed + spawned - retired = alive.
    std::int64_t carsPlaced = 0;           // by the levels' parking fill, during this run
    std::int64_t carsRetired = 0;          // back to the pool from play, during this run
    std::int64_t carsAlive = 0;            // in play (taken from the car pool) at the time
    std::int64_t carMerges = 0;            // MergedCar raises, during this run
    std::int64_t buildingsPurchased = 0;   // during this run
    std::int64_t coinsCredited = 0;        // to the balance, during this run
    std::int64_t coinsSpent = 0;           // from the balance, during this run
    std::int64_t startSoftCurrency = 0;    // the balance the profile loaded with
    std::int32_t startLevelIndex = 0;      // the level built in the run's first frame
    std::int64_t unallocatedCurrency = 0;  // won, not yet on the balance (the next load adds it)
    std::int64_t rewardsCredited = 0;      // paid rewards whose coins reached the balance
    std::int64_t rewardCoinsCredited = 0;
    // Times each screen was shown, by screen class, in the order of the screens' names.
    std::vector<std::pair<std::string, std::uint64_t>> screensShown;
    std::int64_t daysCompleted = 0;  // DayComplete raises, during this run
    std::int64_t levelsCompleted = 0;
    std::int64_t levelsFailed = 0;
    std::int64_t visitorsSpawned = 0;
    std::int64_t rewardsPaid = 0;                  // payments raised (RewardHitAt)
    std::int64_t rewardCoinsPaid = 0;              // the sum of their values
    std::size_t entities = 0;                      // live
    double gameSeconds = 0.0;                      // world time
    std::map<std::string, std::size_t> poolInUse;  // pooled instances in use per template
    std::map<std::string, int> sounds;             // plays started per clip
    std::map<std::string, int> effects;            // effects started per template
    int vibrations = 0;                            // pulses delivered
    // Analytics events handed to the senders, per event name, in the events' order.
    std::vector<std::pair<std::string, std::uint64_t>> analyticsEvents;
    // Tutorials completed during this run, in the order they completed: "car_drag",
    // "building_purchase", "building_merge".
    std::vector<std::string> tutorialsCompleted;
    std::vector<DaySample> days;  // one per day that ended, in order
    // The rate-us prompt: times shown, answered (rated or dismissed), and answers by stars
    // given ([0]: dismissals).
    std::uint64_t rateUsShown = 0;
    std::uint64_t rateUsAnswered = 0;
    std::array<std::uint64_t, 6> rateUsStars{};
};

class GameSession {
public:
    explicit GameSession(const RunOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Seeds the generator, runs the start-up hooks, loads the content and the scene. False
    // when start-up stopped (bad content or scene; see StartupErrors).
    bool Start();
    const std::vector<std::string>& StartupErrors() const { return _game.StartupErrors(); }
    // One line for the command line about why start-up stopped.
    std::string StartupFailure() const;
    // The exit status for a start that stopped: 1 when another instance holds the data folder,
    // 2 for content that does not load.
    int StartupExitStatus() const { return _lockRefusal.empty() ? 2 : 1; }
    // One engine frame that lasted `deltaSeconds`; its wall-clock time goes to Ticks().
    void RunFrame(float deltaSeconds);
    // The orderly end: quitting counts as losing focus (the profile saves), then the scene and
    // the world are torn down. Harmless twice.
    void Stop();

    // The front end adds its own pointer events here between frames.
    input::PointerEvents& Pointer() { return _pointer; }
    engine::Engine& Engine() { return _engine; }
    // Null before Start and after Stop.
    ecs::World* World() const;
    const scene::Scene* Scene() const { return _running ? _game.Scene() : nullptr; }
    int FramesRun() const { return _framesRun; }
    std::uint64_t Seed() const { return _options.seed; }
    RunProgress Progress() const;
    // Error lines logged since this session was made.
    std::size_t ErrorsLogged() const;
    const TickStatistics& Ticks() const { return _ticks; }
    const HubEventCounter* HubEvents() const { return _hubEvents.get(); }
    const ScriptPlayer* Script() const { return _script ? &*_script : nullptr; }
    const Bot* GetBot() const { return _bot ? &*_bot : nullptr; }

private:
    void OnInputPhase();
    RunProgress Snapshot() const;
    // Notes the tutorials whose flag the last frame set.
    void NoteTutorials();
    void SampleEndedDays();

    const RunOptions& _options;
    engine::Engine _engine;
    GameApplication _game;
    input::PointerEvents _pointer;
    std::optional<ScriptPlayer> _script;
    std::optional<Bot> _bot;
    // The hand of --autostart and --bot on the screens' buttons.
    std::optional<AutoPresser> _presser;
    std::unique_ptr<HubEventCounter> _hubEvents;
    TickStatistics _ticks;
    int _framesRun = 0;
    Tutorial::TutorialSaveData _tutorialFlags;
    std::vector<std::string> _tutorialsCompleted;
    std::size_t _errorBaseline = 0;
    std::int32_t _purchasesAtStart = 0;
    std::int64_t _coinsAtStart = 0;
    std::int32_t _levelAtStart = 0;
    std::vector<DaySample> _days;
    std::int64_t _carsRetiredAtStart = 0;
    const Spawning::CarSpawnerSystem* _spawner = nullptr;
    const Parking::FillParkingSpotsSystem* _fill = nullptr;
    const ParkingSpots::StopAtParkingSpotSystem* _parking = nullptr;
    const Visitors::VisitorSpawningSystem* _visitors = nullptr;
    const Rewards::RewardDetectionSystem* _rewards = nullptr;
    RunProgress _final;
    bool _running = false;
    bool _stopped = false;
    // Held for the whole run: two instances on one data folder would write over each other.
    storage::FolderLock _dataLock;
    std::string _lockRefusal;
};

}  // namespace lotmerge::app
