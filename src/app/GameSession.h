#pragma once
// The real game as both front ends run it: the engine and the game application, the pointer
// fed once per frame (from the window, from a script, or both), --autostart, and what the
// report and the developer overlay read (frame times, hub raises).

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>

#include "app/RunOptions.h"
#include "app/report/HubEventCounter.h"
#include "app/report/TickStatistics.h"
#include "app/script/ScriptPlayer.h"
#include "frame/GameApplication.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerEvents.h"

namespace lotmerge::ecs {
class World;
}

namespace lotmerge::app {

class GameSession {
public:
    explicit GameSession(const RunOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Seeds the generator, runs the start-up hooks and loads the scene.
    void Start();
    // One engine frame that lasted `deltaSeconds`; its wall-clock time goes to Ticks().
    void RunFrame(float deltaSeconds);
    // The orderly end: quitting counts as losing focus (the profile saves), then the world
    // is torn down. Harmless twice.
    void Stop();

    // The front end adds its own pointer events here between frames.
    input::PointerEvents& Pointer() { return _pointer; }
    engine::Engine& Engine() { return _engine; }
    // Null before Start and after Stop.
    ecs::World* World() const;
    int FramesRun() const { return _framesRun; }
    // Live entities and world seconds: now while running, as they were at Stop afterwards.
    std::size_t Entities() const;
    double GameSeconds() const;
    // Error lines logged since this session was made.
    std::size_t ErrorsLogged() const;
    const TickStatistics& Ticks() const { return _ticks; }
    const HubEventCounter* HubEvents() const { return _hubEvents.get(); }
    const ScriptPlayer* Script() const { return _script ? &*_script : nullptr; }

private:
    void OnInputPhase();

    const RunOptions& _options;
    engine::Engine _engine;
    GameApplication _game;
    input::PointerEvents _pointer;
    std::optional<ScriptPlayer> _script;
    std::unique_ptr<HubEventCounter> _hubEvents;
    TickStatistics _ticks;
    int _framesRun = 0;
    std::size_t _errorBaseline = 0;
    std::size_t _entitiesAtStop = 0;
    double _gameSecondsAtStop = 0.0;
    bool _started = false;
    bool _autostartDone = false;
};

}  // namespace lotmerge::app
