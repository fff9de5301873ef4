/*
 * Wraps one run of the game from start to stop and keeps its figures. Start resets the counters
 * kept outside the session, locks the data folder, starts the game and notes starting values; each
 * RunFrame advances the engine, whose input phase calls back into OnInputPhase to feed script, bot
 * and presser into one pointer. After a frame the session samples ended days and finished
 * tutorials. Stop takes a last Snapshot while the world still exists, and from then on Progress
 * returns that copy.
 */
#include "app/GameSession.h"

#include "frame/Components.h"

#include "content/ContentSet.h"
#include "content/settings/GameSettings.h"
#include "economy/RewardDetectionSystem.h"
#include "economy/VisitorSpawningSystem.h"
#include "feedback/AnalyticsTracker.h"
#include "feedback/FXSystem.h"
#include "flow/CoinLedger.h"
#include "flow/PlayerProfile.h"
#include "frame/CustomBootstrap.h"
#include "frame/Hub.h"
#include "platform/audio/Audio.h"
#include "platform/ecs/World.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/storage/DataFolder.h"
#include "support/pooling/GenericPooler.h"
#include "traffic/Car.h"
#include "traffic/CarSpawnerSystem.h"
#include "traffic/FillParkingSpotsSystem.h"
#include "traffic/StopAtParkingSpotSystem.h"
#include "ui/RateUsScreen.h"
#include "ui/ScreenBase.h"
#include "ui/SplashScreen.h"

namespace lotmerge::app {

// The error baseline is taken here, before Start, so errors logged during start-up count as this
// run's. Script and bot are created only when asked for, and both write to the session's own
// pointer; the callback lets a script tap a button by its name.
GameSession::GameSession(const RunOptions& options)
    : _options(options), _game(_engine), _errorBaseline(log::Count(log::Level::Error)) {
    if (options.script)
        _script.emplace(*options.script, _pointer, [this](const std::string& name) {
            return ScreenButtons::Tap(_pointer, name);
        });
    if (options.bot) _bot.emplace(_pointer);
}

GameSession::~GameSession() {
    Stop();
}

// Works once: a call on a running session returns true without doing anything, and a stopped
// session stays stopped.
bool GameSession::Start() {
    if (_running || _stopped) return _running;
    // Both generators are seeded before the game starts, so whatever it draws while loading
    // already follows from the seed.
    random::Seed(_options.seed);
    particles::SeedEffects(_options.seed);
    audio::ResetPlayCounts();
    haptics::ResetPulses();
    // The override has to come before the lock, which asks DataFolder for its path.
    if (!_options.dataDir.empty()) storage::DataFolder::SetOverride(_options.dataDir);
    std::string why;
    switch (_dataLock.Acquire(storage::DataFolder::Path(), why)) {
        case storage::FolderLock::Outcome::Locked:
            break;
        case storage::FolderLock::Outcome::HeldElsewhere:
            _lockRefusal = "another lotmerge is running with the data folder " +
                           storage::DataFolder::Path().string();
            // Marking the session as stopped makes the later Stop, also the one in the destructor,
            // return without touching a game that was not started.
            _stopped = true;
            return false;
        case storage::FolderLock::Outcome::Failed:
            // Then no save can be written there either; each save says so when it fails.
            log::Warning("GameSession:: the data folder is not locked for this run: {}", why);
            break;
    }
    input::Pointer::Reset();
    Profile::CoinLedger::Reset();
    UI::ScreenCounts::Reset();
    Analytics::AnalyticsTracker::ResetCounts();
    UI::RateUsScreen::ResetCounts();
    // A window shows the game's name first; a headless run has no splash to wait for.
    UI::Widgets::SplashScreen::SetShown(!_options.headless);
    // Counting starts before the scene loads, so the level's first raises are seen too.
    _hubEvents = std::make_unique<HubEventCounter>();
    _engine.AddLoopCallback(engine::LoopPhase::Input, [this] { OnInputPhase(); });
    _game.SetContentFolder(_options.contentDir);
    _game.SetStartLevel(_options.level);
    // The class counts retired cars across sessions, so the count at the start is kept and
    // subtracted in Snapshot.
    _carsRetiredAtStart = Cars::Car::RetiredCount();
    _running = _game.Start();
    if (!_running) return false;
    // The bot needs the presser as well: it acts only once the game is running and does not get it
    // there by itself.
    if (_options.autostart || _options.bot) _presser.emplace(_pointer);
    // Read after the game has started and before its first frame, so that what the profile held by
    // then is not taken for something done in this run.
    _purchasesAtStart = Profile::PlayerProfile::TotalBuildingsPurchased();
    _tutorialFlags = Profile::PlayerProfile::TutorialData();
    _coinsAtStart = Profile::PlayerProfile::SoftCurrency();
    if (ecs::World* world = World())
        for (ecs::SystemBase* system : world->Systems()) {
            if (auto* spawner = dynamic_cast<const Spawning::CarSpawnerSystem*>(system))
                _spawner = spawner;
            if (auto* parking = dynamic_cast<const ParkingSpots::StopAtParkingSpotSystem*>(system))
                _parking = parking;
            if (auto* fill = dynamic_cast<const Parking::FillParkingSpotsSystem*>(system))
                _fill = fill;
            if (auto* visitors = dynamic_cast<const Visitors::VisitorSpawningSystem*>(system))
                _visitors = visitors;
            if (auto* rewards = dynamic_cast<const Rewards::RewardDetectionSystem*>(system))
                _rewards = rewards;
        }
    return true;
}

// The refused lock comes first, since the game was not even tried then. With three start-up errors
// the line shows the first and adds "(and 2 more, logged above)".
std::string GameSession::StartupFailure() const {
    if (!_lockRefusal.empty()) return _lockRefusal;
    const auto& errors = StartupErrors();
    if (errors.empty()) return "the game did not start";
    std::string line = "the game did not start: " + errors.front();
    if (errors.size() > 1)
        line += " (and " + std::to_string(errors.size() - 1) + " more, logged above)";
    return line;
}

// Runs inside the engine's frame. The sources are fed before TakeFrame collects their presses, so
// what they do is seen by the game in this same frame and not in the next.
void GameSession::OnInputPhase() {
    // Frame 0 is the one running now: the engine counts frames from 1.
    const int frameIndex = _framesRun;
    if (_script) _script->Feed(frameIndex);
    if (_bot) _bot->Feed(World());
    if (_presser) _presser->Feed();
    input::Pointer::BeginFrame(_pointer.TakeFrame());
}

void GameSession::RunFrame(float deltaSeconds) {
    // Wall-clock time is measured here, in the front end, for the report and overlay only.
    const auto t0 = std::chrono::steady_clock::now();
    _engine.Frame(deltaSeconds);
    const auto t1 = std::chrono::steady_clock::now();
    _ticks.Add(std::chrono::duration<double, std::micro>(t1 - t0).count());
    // The starting level is read after the first frame, unlike the coins and purchases, which are
    // read in Start.
    if (_running && _framesRun == 0) _levelAtStart = Profile::PlayerProfile::CurrentLevel();
    if (_running) SampleEndedDays();
    // Counted after the frame and the day samples, so the input phase and the samples both see the
    // index of the frame that just ran, starting at 0.
    ++_framesRun;
    NoteTutorials();
}

// Lists a tutorial in the frame its flag turns from false to true. One already complete when the
// run started is not listed, because the flags were first read in Start.
void GameSession::NoteTutorials() {
    if (!_running) return;
    const Tutorial::TutorialSaveData now = Profile::PlayerProfile::TutorialData();
    const struct {
        bool before, after;
        const char* name;
    } flags[] = {
        {_tutorialFlags.CarDragComplete, now.CarDragComplete, "car_drag"},
        {_tutorialFlags.BuildingPurchaseComplete, now.BuildingPurchaseComplete,
         "building_purchase"},
        {_tutorialFlags.BuildingMergeComplete, now.BuildingMergeComplete, "building_merge"}};
    for (const auto& f : flags)
        if (f.after && !f.before) _tutorialsCompleted.emplace_back(f.name);
    _tutorialFlags = now;
}

void GameSession::SampleEndedDays() {
    if (!_hubEvents) return;
    static constexpr std::string_view kDayEnds[] = {"DayComplete", "LevelComplete", "LevelFailed"};
    std::uint64_t ended = 0;
    for (std::string_view channel : kDayEnds)
        ended += _hubEvents->Count(channel);
    // The number of samples doubles as the count of ends already handled. With two samples and
    // three raises in all, one end is new; when nothing is new, the costly Snapshot is not taken.
    if (ended <= _days.size()) return;
    const RunProgress now = Snapshot();
    DaySample sample;
    // Several ends in one frame are taken as one sample each, named after the last channel.
    for (std::string_view channel : kDayEnds) {
        // Compares the raises of a channel with the samples that already bear its name. With one
        // DayComplete sample and the channel now at 2, 2 > 1 gives this sample that name.
        std::uint64_t earlier = 0;
        for (const DaySample& d : _days)
            earlier += d.end == channel;
        if (_hubEvents->Count(channel) > earlier) sample.end = channel;
    }
    sample.frame = _framesRun;
    sample.levelIndex = now.levelIndex;
    sample.progressDay = now.progressDay;
    sample.softCurrency = now.softCurrency;
    sample.coinsCredited = now.coinsCredited;
    sample.coinsSpent = now.coinsSpent;
    sample.merges = static_cast<std::int64_t>(_hubEvents->Count("MergedCar") +
                                              _hubEvents->Count("MergedBuilding"));
    sample.buildingsPurchased = now.buildingsPurchased;
    sample.entities = now.entities;
    for (const auto& [name, count] : now.poolInUse)
        sample.poolInUse += count;
    // Adds as many equal samples as ends were raised, which brings the list level with the count
    // again for the next frame.
    while (_days.size() < ended)
        _days.push_back(sample);
}

// Does its work once, so an explicit call followed by the destructor's is harmless. The flag is
// set before anything else.
void GameSession::Stop() {
    if (_stopped) return;
    _stopped = true;
    if (_running) {
        // Quitting settles what is still owed (coins in the air) before the run is summed up.
        _engine.RequestQuit();
        // Has to run while _running is still true and the system pointers are still set: World()
        // returns null afterwards, and the entity, time and car figures would come out as 0.
        _final = Snapshot();
    }
    _running = false;
    _spawner = nullptr;
    _parking = nullptr;
    _fill = nullptr;
    _visitors = nullptr;
    _rewards = nullptr;
    _presser.reset();
    // Also reached after a failed start, where there was nothing to quit or to sum up.
    _game.Stop();
}

// Gathers the figures without changing anything, so it can be taken at any moment of the run.
// Values such as the balance are as they stand now, while purchases and retired cars are
// differences from the start: 7 purchases now and 5 at the start give 2.
RunProgress GameSession::Snapshot() const {
    RunProgress p;
    p.levelIndex = Profile::PlayerProfile::CurrentLevel();
    p.progressDay = Profile::PlayerProfile::ProgressDay();
    p.softCurrency = Profile::PlayerProfile::SoftCurrency();
    p.buildingsPurchased = Profile::PlayerProfile::TotalBuildingsPurchased() - _purchasesAtStart;
    p.coinsCredited = Profile::CoinLedger::Credited();
    p.coinsSpent = Profile::CoinLedger::Spent();
    p.tutorialsCompleted = _tutorialsCompleted;
    p.startSoftCurrency = _coinsAtStart;
    p.startLevelIndex = _levelAtStart;
    p.unallocatedCurrency = Profile::PlayerProfile::UnallocatedCurrency();
    p.rewardsCredited = Profile::CoinLedger::RewardsCredited();
    p.rewardCoinsCredited = Profile::CoinLedger::RewardCoinsCredited();
    p.days = _days;
    for (std::string_view name : UI::ScreenCounts::Names)
        p.screensShown.emplace_back(name, UI::ScreenCounts::Shown(name));
    p.carsSpawned = _spawner ? _spawner->CarsSpawnedInRun() : 0;
    p.carsParked = _parking ? _parking->CarsParkedInRun() : 0;
    p.carsPlaced = _fill ? _fill->CarsPlacedInRun() : 0;
    p.carsRetired = Cars::Car::RetiredCount() - _carsRetiredAtStart;
    p.visitorsSpawned = _visitors ? _visitors->VisitorsSpawnedInRun() : 0;
    p.rewardsPaid = _rewards ? _rewards->RewardsPaidInRun() : 0;
    p.rewardCoinsPaid = _rewards ? _rewards->CoinsPaidInRun() : 0;
    // The hub counter exists only from partway through Start, so without it these figures keep
    // their defaults.
    if (_hubEvents) {
        p.daysCompleted = static_cast<std::int64_t>(_hubEvents->Count("DayComplete"));
        p.levelsCompleted = static_cast<std::int64_t>(_hubEvents->Count("LevelComplete"));
        p.levelsFailed = static_cast<std::int64_t>(_hubEvents->Count("LevelFailed"));
        p.carMerges = static_cast<std::int64_t>(_hubEvents->Count("MergedCar"));
    }
    if (ecs::World* world = World()) {
        p.entities = world->EntityManager().EntityCount();
        p.gameSeconds = world->Time().ElapsedTime;
        if (const auto* fx = world->GetExistingSystem<FX::FXSystem>())
            p.effects = fx->EffectsPlayed();
    }
    for (const auto& [clip, plays] : audio::PlaysPerClip())
        p.sounds[clip] = plays;
    p.vibrations = haptics::Pulses();
    for (std::string_view name : Analytics::AnalyticsTracker::EventNames)
        p.analyticsEvents.emplace_back(name, Analytics::AnalyticsTracker::EventsSent(name));
    const UI::RateUsCounts& rateUs = UI::RateUsScreen::Counts();
    p.rateUsShown = rateUs.shown;
    p.rateUsAnswered = rateUs.answered;
    p.rateUsStars = rateUs.stars;
    // A scene may hold more than one pooler, so uses are added up by template name rather than
    // assigned.
    if (const scene::Scene* scene = Scene())
        for (const Pooling::GenericPooler* pooler :
             scene->FindObjectsOfType<Pooling::GenericPooler>(true)) {
            for (const auto& [name, count] : pooler->InUseByTemplate())
                p.poolInUse[name] += count;
            // Living cars are the elements in use in the pool of the settings' car template. A
            // pooler without that pool adds nothing.
            if (const Content::ContentSet* content = _game.Content())
                if (const Pooling::GenericPool* cars =
                        pooler->FindPool(content->GameSettings().CarTemplate().Asset.get()))
                    p.carsAlive += static_cast<std::int64_t>(cars->InUseElements.Size());
        }
    return p;
}

// A session that was not started gives an empty result here, and a stopped one its last snapshot.
RunProgress GameSession::Progress() const {
    return _running ? Snapshot() : _final;
}

// Bound to _running because the bootstrap's world is global: after Stop the session must not hand
// out a world that is no longer its own.
ecs::World* GameSession::World() const {
    return _running ? EntitiesExt::AutomaticCustomWorldBootstrap::World() : nullptr;
}

// The log counts for the whole process; the difference leaves only what was logged since this
// session was constructed.
std::size_t GameSession::ErrorsLogged() const {
    return log::Count(log::Level::Error) - _errorBaseline;
}

}  // namespace lotmerge::app
