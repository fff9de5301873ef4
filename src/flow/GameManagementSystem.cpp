/*
 * Turns hub notifications into entities that other systems can query. Subscriptions made at
 * creation do all the work: one creates the running singleton, one the day marker, and three end
 * signals share StopRunning.
 */
#include "flow/GameManagementSystem.h"

#include "frame/Components.h"
#include "frame/Hub.h"
#include "frame/SimulationGroups.h"
#include "frame/SystemExt.h"

namespace lotmerge::GM {

using SignalsFramework::Hub;

void GameManagementSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.AlwaysUpdate();
}

void GameManagementSystem::OnCreate() {
    auto& em = EntityManager();
    _gameRunningArch = em.CreateArchetype<GameRunning>();
    _dayChangedArch = em.CreateArchetype<DayChangedData>();
    _gameRunningQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<GameRunning>());
    _subs.push_back(Hub::GameStarted.Subscribe(
        [this](const rx::Unit&) { EntityManager().CreateEntity(_gameRunningArch); }));
    _subs.push_back(Hub::LoadNextDay.Subscribe(
        [this](const rx::Unit&) { EntityManager().CreateEntity(_dayChangedArch); }));
    _subs.push_back(Hub::DayComplete.Subscribe([this](const rx::Unit&) { StopRunning(); }));
    _subs.push_back(Hub::LevelComplete.Subscribe([this](const rx::Unit&) { StopRunning(); }));
    _subs.push_back(Hub::LevelFailed.Subscribe([this](const rx::Unit&) { StopRunning(); }));
    // Works on hub notifications only.
    SetEnabled(false);
}

// Destroys whatever the query matches, so a second end signal, or one that comes when no day runs,
// finds nothing and does no harm.
void GameManagementSystem::StopRunning() {
    for (ecs::Entity e : _gameRunningQuery.ToEntityArray())
        EntityManager().DestroyEntity(e);
}

// The callbacks capture this, so they must be dropped before the system goes away.
void GameManagementSystem::OnDestroy() {
    EntitiesExt::SystemExt::SafeDispose(_subs);
}

}  // namespace lotmerge::GM

LOTMERGE_REGISTER_SYSTEM(lotmerge::GM::GameManagementSystem);
