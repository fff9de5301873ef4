/*
 * Gathers scene objects during the frame and deactivates them in one batch, after which the list
 * starts empty again. Requests come through DisableAfterUpdateExt, and one made before the batch
 * runs can still be withdrawn with Remove.
 */
#include "support/update/DisableSceneObjectAfterUpdateSystem.h"

#include <algorithm>

#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"

namespace lotmerge::UpdateSys {

void DisableSceneObjectAfterUpdateSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>({.OrderLast = true});
}

void DisableSceneObjectAfterUpdateSystem::Add(scene::SceneObject& object) {
    // Compares by identity, so asking twice for one object keeps a single entry.
    for (const auto& r : _toDisable)
        if (r.Get() == &object) return;
    _toDisable.emplace_back(object);
}

void DisableSceneObjectAfterUpdateSystem::Remove(scene::SceneObject& object) {
    std::erase_if(_toDisable, [&](const auto& r) { return r.Get() == &object; });
}

void DisableSceneObjectAfterUpdateSystem::OnUpdate() {
    if (_toDisable.empty()) return;
    // The batch is moved out first, so an Add or Remove triggered by SetActive changes the new
    // list, not the one being iterated; an object added then waits for the next run.
    auto list = std::move(_toDisable);
    _toDisable.clear();
    for (auto& r : list)
        if (scene::SceneObject* o = r.Get(); o && !o->IsDestroyed()) o->SetActive(false);
}

void DisableAfterUpdateExt::DisableAfterUpdate(scene::SceneObject& object) {
    if (ecs::World* w = ecs::World::DefaultGameObjectInjectionWorld())
        w->GetOrCreateSystem<DisableSceneObjectAfterUpdateSystem>().Add(object);
}

void DisableAfterUpdateExt::RemoveFromDisabling(scene::SceneObject& object) {
    // Looks up an existing system only: if none was created, nothing can be listed.
    if (ecs::World* w = ecs::World::DefaultGameObjectInjectionWorld())
        if (auto* s = w->GetExistingSystem<DisableSceneObjectAfterUpdateSystem>())
            s->Remove(object);
}

}  // namespace lotmerge::UpdateSys

LOTMERGE_REGISTER_SYSTEM(lotmerge::UpdateSys::DisableSceneObjectAfterUpdateSystem);
