/*
 * Runs registered objects phase by phase, each phase through RunPhase with its own set. The early
 * and update phases run from OnUpdate; the fixed and late ones run from engine loop callbacks,
 * added in OnCreate and removed in OnDestroy. Each set merges its buffers just before its own
 * pass, so an update started by an early callback is called in the same frame.
 */
#include "support/update/UpdateSystem.h"

#include <execinfo.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

namespace lotmerge::UpdateSys {

namespace {

std::string CurrentStack() {
    void* frames[32];
    const int n = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, n);
    if (!symbols) return "(no stack trace)";
    std::string out;
    // Skips index 0, normally this function's own frame.
    for (int i = 1; i < n; ++i)
        out += std::string(i > 1 ? " | " : "") + symbols[i];
    // backtrace_symbols returns one allocated block that also holds the strings, so only the outer
    // pointer is freed.
    std::free(symbols);
    return out;
}

template <typename T, typename Call>
void RunPhase(BufferedSet<T>& set, std::string_view label, Call&& call) {
    set.Merge();
    // Callbacks only touch the buffers (or blank a destroyed object's slot), so the registered
    // set holds still while iterated.
    set.ForEachRegistered([&](T* element) {
        try {
            call(element);
        } catch (const std::exception& ex) {
            LogUnhandled(label, ex.what());
            // Drops the object from this phase only, from its next run on; registrations in other
            // phases stay.
            set.Stop(element);
        } catch (...) {
            LogUnhandled(label, "unknown exception");
            set.Stop(element);
        }
    });
}

}  // namespace

// The stack is taken while the exception is being handled, after unwinding, so it shows the path
// to the handler rather than the place of the throw.
void LogUnhandled(std::string_view label, const char* message) {
    log::Error("{} Unhandled ex:: {} Stack: {}", label, message, CurrentStack());
}

void UpdateSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.AlwaysUpdate();
}

UpdateSystem::~UpdateSystem() = default;

void UpdateSystem::OnCreate() {
    if (engine::Engine* engine = engine::Engine::Current()) {
        // The callback holds this and the engine pointer, so it has to be removed before either
        // goes away; the returned id is kept for that.
        _fixedHook = engine->AddLoopCallback(engine::LoopPhase::FixedUpdate, [this, engine] {
            RunFixedPhase(engine->FixedDeltaTime());
        });
        _lateHook =
            engine->AddLoopCallback(engine::LoopPhase::LateUpdate, [this] { RunLatePhases(); });
    }
}

void UpdateSystem::OnDestroy() {
    if (engine::Engine* engine = engine::Engine::Current()) {
        engine->RemoveLoopCallback(_fixedHook);
        engine->RemoveLoopCallback(_lateHook);
    }
}

void UpdateSystem::OnUpdate() {
    const float dt = engine::Time::DeltaTime();
    // Advanced before the phases, so callbacks that read TimeTotal see a time that includes this
    // frame. The total is static and thus shared by all instances.
    _timeTotal += dt;
    RunPhase(_early, "[EarlyUpdate]", [dt](IEarlyUpdatable* e) { e->OnSystemEarlyUpdate(dt); });
    RunPhase(_update, "[Update]", [dt](IUpdatable* e) { e->OnSystemUpdate(dt); });
}

// One object may be registered in several phases, so each interface is tried in turn. Within a
// destructor, dynamic_cast sees only the class being destroyed and its bases, so interfaces added
// by a more derived class are not found from there.
void UpdateSystem::Forget(IAnyUpdatable* element) {
    if (auto* e = dynamic_cast<IEarlyUpdatable*>(element)) _early.Forget(e);
    if (auto* u = dynamic_cast<IUpdatable*>(element)) _update.Forget(u);
    if (auto* f = dynamic_cast<IFixedUpdatable*>(element)) _fixed.Forget(f);
    if (auto* l = dynamic_cast<ILateUpdatable*>(element)) _late.Forget(l);
    if (auto* s = dynamic_cast<ISecondLateUpdatable*>(element)) _secondLate.Forget(s);
}

void UpdateSystem::RunFixedPhase(float fixedDeltaTime) {
    RunPhase(_fixed, "[FixedUpdate]",
             [fixedDeltaTime](IFixedUpdatable* e) { e->OnSystemFixedUpdate(fixedDeltaTime); });
}

void UpdateSystem::RunLatePhases() {
    ecs::World* world = ecs::World::DefaultGameObjectInjectionWorld();
    // Uses the default world's delta when there is one, otherwise the engine's; both late phases
    // get the same value.
    const float dt = world ? world->Time().DeltaTime : engine::Time::DeltaTime();
    RunPhase(_late, "[LateUpdate]", [dt](ILateUpdatable* e) { e->OnSystemLateUpdate(dt); });
    RunPhase(_secondLate, "[SecondLateUpdate]",
             [dt](ISecondLateUpdatable* e) { e->OnSystemSecondLateUpdate(dt); });
}

}  // namespace lotmerge::UpdateSys

LOTMERGE_REGISTER_SYSTEM(lotmerge::UpdateSys::UpdateSystem);
