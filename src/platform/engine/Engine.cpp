/*
 * Drives start-up and the frame loop by running stored callbacks filtered by phase. Hooks and loop
 * callbacks each sit in a single list that is scanned once per phase, which gives registration
 * order within a phase. A frame advances the clock and the reactive scheduler first, then runs the
 * phases, with the worlds ticked between Update and Simulation. Focus, pause and quit requests are
 * passed on to the rx streams.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <exception>

#include "platform/ecs/World.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/rx/ApplicationStreams.h"
#include "platform/rx/FrameScheduler.h"

namespace lotmerge::engine {

Engine::Engine() {
    // The first engine stays current; another one built while it exists does not replace it.
    if (!_current) _current = this;
}

Engine::~Engine() {
    if (_current == this) _current = nullptr;
}

void Engine::AddStartupHook(StartupPhase phase, std::string name, Callback hook) {
    _hooks.push_back({phase, std::move(name), std::move(hook)});
}

void Engine::RunHooks(StartupPhase phase) {
    for (const Hook& h : _hooks)
        if (h.phase == phase) h.run();
}

void Engine::Startup(const Callback& loadScene) {
    RunHooks(StartupPhase::SubsystemRegistration);
    RunHooks(StartupPhase::AfterAssembliesLoaded);
    RunHooks(StartupPhase::BeforeSplashScreen);
    RunHooks(StartupPhase::BeforeSceneLoad);
    if (loadScene) loadScene();
    RunHooks(StartupPhase::AfterSceneLoad);
}

std::uint64_t Engine::AddLoopCallback(LoopPhase phase, Callback callback) {
    const std::uint64_t id = ++_nextId;
    _loop.push_back({id, phase, std::move(callback)});
    return id;
}

void Engine::RemoveLoopCallback(std::uint64_t id) {
    // Only empties the entry, since RunPhase may be walking the list by index; Frame erases it at
    // the end. A callback removed before its turn no longer runs.
    for (auto& e : _loop)
        if (e.id == id) e.run = nullptr;
}

void Engine::AddWorldToPlayerLoop(ecs::World& world) {
    if (std::find(_worlds.begin(), _worlds.end(), &world) == _worlds.end())
        _worlds.push_back(&world);
}

void Engine::RemoveWorldFromPlayerLoop(ecs::World& world) {
    std::erase(_worlds, &world);
}

void Engine::RunPhase(LoopPhase phase) {
    // Index loop over a growing list: callbacks added now run from the next frame on.
    const std::size_t n = _loop.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (_loop[i].phase != phase || !_loop[i].run) continue;
        // Runs a copy: the callback may add others, which can reallocate the list, or remove
        // itself, which would destroy the function while it executes.
        auto run = _loop[i].run;
        run();
    }
}

void Engine::Frame(float deltaSeconds) {
    Time::BeginFrame(deltaSeconds);
    // Delayed deliveries, timers and per-frame routines of the reactive layer.
    rx::FrameScheduler::Main().Tick(deltaSeconds);
    RunPhase(LoopPhase::Input);
    _fixedAccumulator += deltaSeconds;
    // Bounded, so one long frame cannot spiral into hundreds of fixed steps.
    for (int steps = 0; _fixedAccumulator >= _fixedDeltaTime && steps < 8; ++steps) {
        // With the default 0.02 s step, a 0.05 s frame runs two steps and carries about 0.01 s
        // over.
        _fixedAccumulator -= _fixedDeltaTime;
        RunPhase(LoopPhase::FixedUpdate);
    }
    // Drops the backlog left by the step limit: a 0.5 s frame runs eight steps (0.16 s) and
    // discards the remaining 0.34 s.
    if (_fixedAccumulator > _fixedDeltaTime) _fixedAccumulator = 0.0;
    RunPhase(LoopPhase::Update);
    // The loop iterates the list directly, so worlds must not be added or removed during a tick.
    for (ecs::World* w : _worlds)
        w->Update();
    RunPhase(LoopPhase::Simulation);
    RunPhase(LoopPhase::LateUpdate);
    RunPhase(LoopPhase::Render);
    std::erase_if(_loop, [](const LoopEntry& e) { return !e.run; });
}

void Engine::SetFocus(bool hasFocus) {
    _hasFocus = hasFocus;
    rx::OnApplicationFocus().OnNext(hasFocus);
}

void Engine::SetPause(bool paused) {
    rx::OnApplicationPause().OnNext(paused);
}

void Engine::RequestQuit() {
    if (_quitRequested) return;
    // Set before notifying, so a subscriber that requests quitting again returns at once.
    _quitRequested = true;
    rx::OnApplicationQuitting().OnNext(rx::Unit{});
    SetFocus(false);
}

}  // namespace lotmerge::engine
