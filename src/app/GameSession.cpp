#include "app/GameSession.h"

#include "frame/CustomBootstrap.h"
#include "frame/Hub.h"
#include "platform/ecs/World.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/storage/DataFolder.h"

namespace lotmerge::app {

GameSession::GameSession(const RunOptions& options)
    : _options(options), _game(_engine), _errorBaseline(log::Count(log::Level::Error)) {
    if (options.script) _script.emplace(*options.script, _pointer, ScriptPlayer::ButtonPresser{});
}

GameSession::~GameSession() {
    Stop();
}

void GameSession::Start() {
    if (_started) return;
    _started = true;
    random::Seed(_options.seed);
    if (!_options.dataDir.empty()) storage::DataFolder::SetOverride(_options.dataDir);
    input::Pointer::Reset();
    // Counting starts before the scene loads, so the level's first raises are seen too.
    _hubEvents = std::make_unique<HubEventCounter>();
    _engine.AddLoopCallback(engine::LoopPhase::Input, [this] { OnInputPhase(); });
    _game.Start();
}

void GameSession::OnInputPhase() {
    // Frame 0 is the one running now: the engine counts frames from 1.
    const int frameIndex = _framesRun;
    if (_script) _script->Feed(frameIndex);
    input::Pointer::BeginFrame(_pointer.TakeFrame());
    // Until the lobby exists, starting play means raising GameStarted once the scene has had
    // its first frame to come alive and build its level.
    if (_options.autostart && !_autostartDone && frameIndex >= 1) {
        _autostartDone = true;
        SignalsFramework::Hub::GameStarted.OnNext({});
    }
}

void GameSession::RunFrame(float deltaSeconds) {
    // Wall-clock time is measured here, in the front end, for the report and overlay only.
    const auto t0 = std::chrono::steady_clock::now();
    _engine.Frame(deltaSeconds);
    const auto t1 = std::chrono::steady_clock::now();
    _ticks.Add(std::chrono::duration<double, std::micro>(t1 - t0).count());
    ++_framesRun;
}

void GameSession::Stop() {
    if (!_started) return;
    _entitiesAtStop = Entities();
    _gameSecondsAtStop = GameSeconds();
    _started = false;
    _game.Stop();
}

std::size_t GameSession::Entities() const {
    if (ecs::World* world = World()) return world->EntityManager().EntityCount();
    return _entitiesAtStop;
}

double GameSession::GameSeconds() const {
    if (ecs::World* world = World()) return world->Time().ElapsedTime;
    return _gameSecondsAtStop;
}

std::size_t GameSession::ErrorsLogged() const {
    return log::Count(log::Level::Error) - _errorBaseline;
}

ecs::World* GameSession::World() const {
    return _started ? EntitiesExt::AutomaticCustomWorldBootstrap::World() : nullptr;
}

}  // namespace lotmerge::app
