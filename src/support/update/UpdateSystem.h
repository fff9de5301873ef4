#pragma once
// The managed update loop for objects that are not entities (widgets, tweeners, flying
// coins): early and update phases in the tick, fixed phase at each fixed step, late and
// second-late phases after the simulation frame. A callback that throws is logged with
// "[<Phase>] Unhandled ex:: <message> Stack: <stack>" and its object is dropped.

#include <cstdint>
#include <string_view>

#include "platform/ecs/System.h"
#include "support/update/UpdatableSet.h"
#include "support/update/Updatables.h"

namespace lotmerge::UpdateSys {

class UpdateSystem final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
    ~UpdateSystem() override;

    // Seconds accumulated from the engine's frame delta since start-up.
    static float TimeTotal() { return _timeTotal; }
    static void SetTimeTotal(float seconds) { _timeTotal = seconds; }

    void StartEarlyUpdate(IEarlyUpdatable* element) { _early.Start(element); }
    void StopEarlyUpdate(IEarlyUpdatable* element) { _early.Stop(element); }
    void StartUpdate(IUpdatable* element) { _update.Start(element); }
    void StopUpdate(IUpdatable* element) { _update.Stop(element); }
    void StartFixedUpdate(IFixedUpdatable* element) { _fixed.Start(element); }
    void StopFixedUpdate(IFixedUpdatable* element) { _fixed.Stop(element); }
    void StartLateUpdate(ILateUpdatable* element) { _late.Start(element); }
    void StopLateUpdate(ILateUpdatable* element) { _late.Stop(element); }
    void StartSecondLateUpdate(ISecondLateUpdatable* element) { _secondLate.Start(element); }
    void StopSecondLateUpdate(ISecondLateUpdatable* element) { _secondLate.Stop(element); }

    // Drops the element from every phase at once, also from a pass under way (call it from the
    // element's destructor; a plain stop would leave it to be called once more).
    void Forget(IAnyUpdatable* element);

    // The engine's fixed step and late update call these (tests may too).
    void RunFixedPhase(float fixedDeltaTime);
    void RunLatePhases();

    std::size_t RegisteredUpdateCount() const { return _update.Registered().Size(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    BufferedSet<IEarlyUpdatable> _early;
    BufferedSet<IUpdatable> _update;
    BufferedSet<IFixedUpdatable> _fixed;
    BufferedSet<ILateUpdatable> _late;
    BufferedSet<ISecondLateUpdatable> _secondLate;
    std::uint64_t _fixedHook = 0, _lateHook = 0;
    static inline float _timeTotal = 0.0f;
};

// "<label> Unhandled ex:: <message> Stack: <stack>" at error level.
void LogUnhandled(std::string_view label, const char* message);

}  // namespace lotmerge::UpdateSys
