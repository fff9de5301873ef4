/*
 * Turns the presence of DayChangedData into one batch of reset work. Creation looks up the systems
 * and queries, and the update gives each its part: cars, condition and line counts are handled
 * directly, while spawner activation is queued in a command buffer.
 */
#include "flow/ResetStateOnDayChangeSystem.h"

#include "flow/GameManagementSystem.h"
#include "flow/LevelConditionSystem.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"
#include "traffic/FillParkingSpotsSystem.h"

namespace lotmerge::GM {

void ResetStateOnDayChangeSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<GM::GameManagementSystem>();
}

void ResetStateOnDayChangeSystem::OnCreate() {
    ecs::World& world = GetWorld();
    _fillParkingSpotsSystem = &world.GetOrCreateSystem<Parking::FillParkingSpotsSystem>();
    _levelConditionSystem = &world.GetOrCreateSystem<Conditions::LevelConditionSystem>();
    _ecbSystem = &world.GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    _spawnersQuery =
        EntityManager().CreateEntityQuery(ecs::QueryDesc().ReadOnly<Spawning::SpawnerSettings>());
    _linesQuery =
        EntityManager().CreateEntityQuery(ecs::QueryDesc().All<Spawning::QuantityPerLine>());
    // This gate matters: without it, every tick would set the line counts back to 0.
    RequireForUpdate<DayChangedData>();
}

void ResetStateOnDayChangeSystem::OnUpdate() {
    _fillParkingSpotsSystem->SaveDayCars();
    _levelConditionSystem->ResetCondition();
    _linesQuery.ForEach([](ecs::Entity, Spawning::QuantityPerLine& line) { line.Current = 0; });
    // Adding a component changes the entities' structure, so it is recorded here and takes effect
    // only when the buffer is played back.
    _ecbSystem->CreateCommandBuffer().AddComponentForQuery<Active>(_spawnersQuery);
}

}  // namespace lotmerge::GM

LOTMERGE_REGISTER_SYSTEM(lotmerge::GM::ResetStateOnDayChangeSystem);
