/*
 * Gives objects static access to the update systems of the default world, so they need not hold a
 * system themselves. Starts and stops create the system on demand, whereas Forget touches only
 * systems that already exist. Without a default world all of these calls do nothing.
 */
#include "support/update/UpdateSystemExt.h"

#include "platform/ecs/World.h"

namespace lotmerge::UpdateSys {

UpdateSys::UpdateSystem* UpdateSystemExt::UpdateSystem() {
    ecs::World* world = ecs::World::DefaultGameObjectInjectionWorld();
    // The qualified name is needed because inside this class UpdateSystem means the member
    // function, not the type.
    return world ? &world->GetOrCreateSystem<UpdateSys::UpdateSystem>() : nullptr;
}

UpdateSys::TickUpdateSystem* UpdateSystemExt::TickUpdateSystem() {
    ecs::World* world = ecs::World::DefaultGameObjectInjectionWorld();
    return world ? &world->GetOrCreateSystem<UpdateSys::TickUpdateSystem>() : nullptr;
}

// System is the name of a lookup function above, not a type: the StopUpdate line expands to a
// method that calls UpdateSystem() and, if the result is not null, its StopUpdate(element).
#define LOTMERGE_FORWARD(Op, Interface, System)    \
    void UpdateSystemExt::Op(Interface* element) { \
        if (auto* s = System()) s->Op(element);    \
    }
LOTMERGE_FORWARD(StartUpdate, IUpdatable, UpdateSystem)
LOTMERGE_FORWARD(StopUpdate, IUpdatable, UpdateSystem)
LOTMERGE_FORWARD(StartFixedUpdate, IFixedUpdatable, UpdateSystem)
LOTMERGE_FORWARD(StopFixedUpdate, IFixedUpdatable, UpdateSystem)
LOTMERGE_FORWARD(StartLateUpdate, ILateUpdatable, UpdateSystem)
LOTMERGE_FORWARD(StopLateUpdate, ILateUpdatable, UpdateSystem)
LOTMERGE_FORWARD(StartSecondLateUpdate, ISecondLateUpdatable, UpdateSystem)
LOTMERGE_FORWARD(StopSecondLateUpdate, ISecondLateUpdatable, UpdateSystem)
LOTMERGE_FORWARD(StartEarlyUpdate, IEarlyUpdatable, UpdateSystem)
LOTMERGE_FORWARD(StopEarlyUpdate, IEarlyUpdatable, UpdateSystem)
LOTMERGE_FORWARD(StartTickUpdate, ITickUpdatable, TickUpdateSystem)
LOTMERGE_FORWARD(StopTickUpdate, ITickUpdatable, TickUpdateSystem)
#undef LOTMERGE_FORWARD

void UpdateSystemExt::Forget(IAnyUpdatable* element) {
    // Tweener's destructor comes through here, so no system is created merely to remove an object
    // from it.
    ecs::World* world = ecs::World::DefaultGameObjectInjectionWorld();
    if (!world) return;
    if (auto* u = world->GetExistingSystem<UpdateSys::UpdateSystem>()) u->Forget(element);
    // The tick system keeps its own set, which UpdateSystem's Forget does not reach, so it is
    // cleared separately.
    if (auto* t = world->GetExistingSystem<UpdateSys::TickUpdateSystem>())
        if (auto* tick = dynamic_cast<ITickUpdatable*>(element)) t->Forget(tick);
}

// Registers the element once for each of these five interfaces that it implements; a failed cast
// gives null and is skipped. Second-late registration goes through StartSecondLateUpdate.
void UpdateSystemExt::StartAllUpdates(IAnyUpdatable* element) {
    if (auto* u = dynamic_cast<IUpdatable*>(element)) StartUpdate(u);
    if (auto* f = dynamic_cast<IFixedUpdatable*>(element)) StartFixedUpdate(f);
    if (auto* l = dynamic_cast<ILateUpdatable*>(element)) StartLateUpdate(l);
    if (auto* t = dynamic_cast<ITickUpdatable*>(element)) StartTickUpdate(t);
    if (auto* e = dynamic_cast<IEarlyUpdatable*>(element)) StartEarlyUpdate(e);
}

// These stops are buffered, so a pass under way may still call the element; one being destroyed
// needs Forget instead.
void UpdateSystemExt::StopAllUpdates(IAnyUpdatable* element) {
    if (auto* u = dynamic_cast<IUpdatable*>(element)) StopUpdate(u);
    if (auto* f = dynamic_cast<IFixedUpdatable*>(element)) StopFixedUpdate(f);
    if (auto* l = dynamic_cast<ILateUpdatable*>(element)) StopLateUpdate(l);
    if (auto* t = dynamic_cast<ITickUpdatable*>(element)) StopTickUpdate(t);
    if (auto* e = dynamic_cast<IEarlyUpdatable*>(element)) StopEarlyUpdate(e);
}

}  // namespace lotmerge::UpdateSys
