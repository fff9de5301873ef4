#pragma once
// The engine: start-up hooks run in a fixed order, and the frame loop.
//
// Start-up phases, earliest first: SubsystemRegistration (static resets), AfterAssembliesLoaded,
// BeforeSplashScreen, BeforeSceneLoad (world bootstrap), then the scene loads, then
// AfterSceneLoad.
//
// One frame: begin the frame clock, poll input, fixed-step updates (zero or more, at the fixed
// step), per-frame updates of scene objects, one tick of every world added to the loop, late
// updates, render. A headless run drives Frame() with a fixed delta as fast as it can.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lotmerge::ecs {
class World;
}

namespace lotmerge::engine {

enum class StartupPhase {
    SubsystemRegistration,
    AfterAssembliesLoaded,
    BeforeSplashScreen,
    BeforeSceneLoad,
    AfterSceneLoad,
};

enum class LoopPhase { Input, FixedUpdate, Update, Simulation, LateUpdate, Render };

class Engine {
public:
    using Callback = std::function<void()>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, if any (scene objects and the profile reach it through here).
    static Engine* Current() { return _current; }

    // Start-up hooks run in phase order, each phase in registration order.
    void AddStartupHook(StartupPhase phase, std::string name, Callback hook);
    // Runs every phase up to and including BeforeSceneLoad, then `loadScene`, then
    // AfterSceneLoad.
    void Startup(const Callback& loadScene);

    // Per-frame callbacks of one phase, in registration order. Returns an id for removal.
    std::uint64_t AddLoopCallback(LoopPhase phase, Callback callback);
    void RemoveLoopCallback(std::uint64_t id);

    // The world's root group is ticked once per frame, after the per-frame updates.
    void AddWorldToPlayerLoop(ecs::World& world);
    void RemoveWorldFromPlayerLoop(ecs::World& world);

    // Fixed step of the fixed-update phase, seconds.
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds; }
    // Frames per second the front end should aim for; 0 = unlimited.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Runs one frame that lasted `deltaSeconds`.
    void Frame(float deltaSeconds);

    // Focus and pause notifications, delivered on the rx application streams.
    void SetFocus(bool hasFocus);
    void SetPause(bool paused);
    bool HasFocus() const { return _hasFocus; }
    // Quitting raises OnApplicationQuitting, then counts as losing focus, so the profile is
    // saved on the way out.
    void RequestQuit();
    bool QuitRequested() const { return _quitRequested; }

private:
    struct Hook {
        StartupPhase phase;
        std::string name;
        Callback run;
    };
    struct LoopEntry {
        std::uint64_t id;
        LoopPhase phase;
        Callback run;
    };
    void RunPhase(LoopPhase phase);
    void RunHooks(StartupPhase phase);

    std::vector<Hook> _hooks;
    std::vector<LoopEntry> _loop;
    std::vector<ecs::World*> _worlds;
    std::uint64_t _nextId = 0;
    float _fixedDeltaTime = 0.02f;
    double _fixedAccumulator = 0.0;
    int _targetFrameRate = 60;
    bool _hasFocus = true;
    bool _quitRequested = false;
    static inline Engine* _current = nullptr;
};

}  // namespace lotmerge::engine
