#pragma once
// Start and stop operations that find the update-loop systems in the default world (creating
// them there on first request). Without a default world they do nothing.

#include <type_traits>

#include "support/update/TickUpdateSystem.h"
#include "support/update/UpdateSystem.h"

namespace lotmerge::UpdateSys {

class UpdateSystemExt {
public:
    static UpdateSys::UpdateSystem* UpdateSystem();
    static UpdateSys::TickUpdateSystem* TickUpdateSystem();

    static void StartUpdate(IUpdatable* element);
    static void StopUpdate(IUpdatable* element);
    static void StartFixedUpdate(IFixedUpdatable* element);
    static void StopFixedUpdate(IFixedUpdatable* element);
    static void StartLateUpdate(ILateUpdatable* element);
    static void StopLateUpdate(ILateUpdatable* element);
    static void StartSecondLateUpdate(ISecondLateUpdatable* element);
    static void StopSecondLateUpdate(ISecondLateUpdatable* element);
    static void StartEarlyUpdate(IEarlyUpdatable* element);
    static void StopEarlyUpdate(IEarlyUpdatable* element);
    static void StartTickUpdate(ITickUpdatable* element);
    static void StopTickUpdate(ITickUpdatable* element);

    // From a destructor: drops the element from every phase at once (see UpdateSystem::Forget).
    static void Forget(IAnyUpdatable* element);

    // Starts (stops) the element in each of update, fixed, late, tick and early that it
    // implements; the second-late phase is entered only through StartSecondLateUpdate.
    static void StartAllUpdates(IAnyUpdatable* element);
    static void StopAllUpdates(IAnyUpdatable* element);
    // Any polymorphic object, such as a scene-object behaviour that implements some phases.
    template <typename T>
    requires(std::is_polymorphic_v<T> &&
             !std::is_convertible_v<T*, IAnyUpdatable*>) static void StartAllUpdates(T* element) {
        if (auto* any = dynamic_cast<IAnyUpdatable*>(element)) StartAllUpdates(any);
    }
    template <typename T>
    requires(std::is_polymorphic_v<T> &&
             !std::is_convertible_v<T*, IAnyUpdatable*>) static void StopAllUpdates(T* element) {
        if (auto* any = dynamic_cast<IAnyUpdatable*>(element)) StopAllUpdates(any);
    }
};

}  // namespace lotmerge::UpdateSys
