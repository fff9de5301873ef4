/*
 * Registers three start-up hooks on construction and leaves running them to the engine's Startup.
 * The _started flag makes repeated Start or Stop calls do nothing.
 */
#include "frame/GameApplication.h"

#include "flow/PlayerProfile.h"
#include "frame/ArchetypeLookup.h"
#include "frame/CustomBootstrap.h"

namespace lotmerge {

GameApplication::GameApplication(engine::Engine& engine) : _engine(engine) {
    using engine::StartupPhase;
    _engine.AddStartupHook(StartupPhase::SubsystemRegistration, "PlayerProfile.ResetOnReload",
                           [] { Profile::PlayerProfile::ResetOnReload(); });
    _engine.AddStartupHook(StartupPhase::BeforeSplashScreen, "ArchetypeLookup.Initialize",
                           [] { EntitiesExt::ArchetypeLookup::Initialize(); });
    // This hook captures `this`, so the object must be alive when the engine runs it.
    _engine.AddStartupHook(
        StartupPhase::BeforeSceneLoad, "AutomaticCustomWorldBootstrap.Initialize",
        [this] { EntitiesExt::AutomaticCustomWorldBootstrap::Initialize(_engine); });
}

// Uses the engine if still started, so the engine must outlive this object.
GameApplication::~GameApplication() {
    Stop();
}

void GameApplication::Start() {
    if (_started) return;
    _started = true;
    _engine.Startup({});
}

void GameApplication::Stop() {
    if (!_started) return;
    _started = false;
    // Asked for before Shutdown, so handlers run by this call still find the world.
    _engine.RequestQuit();
    EntitiesExt::AutomaticCustomWorldBootstrap::Shutdown();
}

}  // namespace lotmerge
