/*
 * Answers a car's arrival by taking a visitor from the pool, placing it and giving its entity what
 * it needs for the walk. The pooled visitor brings its own entity and record; the components for
 * the trip are added here through the next-frame buffer. The car's reward value is copied to the
 * visitor. A failed take still uses up the car's marker, and only the first such failure is
 * logged.
 */
#include "economy/VisitorSpawningSystem.h"

#include <vector>

#include "content/level/VisitorSpawner.h"
#include "content/records/VisitorData.h"
#include "economy/Visitor.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "interaction/PlaySettings.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "support/pooling/PoolingExt.h"

namespace lotmerge::Visitors {

void VisitorSpawningSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void VisitorSpawningSystem::OnCreate() {
    _ecbSystem = &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    // A car needs all four components to match, so one without RewardData lets nobody out.
    _arrivedCarsQuery =
        GetEntityQuery(ecs::QueryDesc()
                           .ReadOnly<ecs::Managed<Levels::VisitorSpawner>, Rewards::RewardData>()
                           .ReadOnly<AI::PathDestinationReached_Tag, SpawnVisitorOnPathReached>());
}

void VisitorSpawningSystem::OnUpdate() {
    ecs::EntityManager& em = EntityManager();
    ecs::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    const Content::TemplateRef& visitorTemplate = Merging::PlaySettings::Game().VisitorTemplate();
    // Taking a visitor from the pool creates its entity, so the cars are gathered first.
    for (const ecs::Entity car : _arrivedCarsQuery.ToEntityArray()) {
        const Levels::VisitorSpawner* spawner = em.GetManagedComponent<Levels::VisitorSpawner>(car);
        const std::int32_t value = em.GetComponent<Rewards::RewardData>(car).Value;
        // Recorded before the checks below, so a car whose spawner is null or whose visitor cannot
        // be had is not tried again at its next arrival tag.
        ecb.RemoveComponent<SpawnVisitorOnPathReached>(car);
        if (!spawner) continue;
        Visitor* visitor = Pooling::PoolingExt::Pool<Visitor>(visitorTemplate.Asset);
        // The entity is needed to attach components, and the record supplies the tolerance used
        // below.
        if (!visitor || visitor->Entity().IsNull() || !visitor->Data()) {
            if (!_reportedMissingVisitor)
                log::Error(
                    "VisitorSpawningSystem:: cannot take a visitor from the pool (visitor "
                    "template '{}')",
                    visitorTemplate.Path);
            _reportedMissingVisitor = true;
            // An unusable visitor is decommissioned here, since the skipped steps include the
            // component that would retire it at the end of its walk.
            if (visitor) visitor->Decommission();
            continue;
        }
        const auto& points = spawner->VisitorSpawnPoints();
        const scene::Transform* at = nullptr;
        if (!points.empty())
            at = points[static_cast<std::size_t>(random::Range(0, static_cast<int>(points.size())))]
                     .Get();
        // Covers both an empty list and a drawn entry that is null: the visitor then appears at
        // the spawner's own transform.
        if (!at) at = &spawner->GetTransform();
        visitor->SetPositionRotation(at->Position(), at->Rotation());

        const ecs::Entity e = visitor->Entity();
        ecb.AddComponent(e, Movement::MoveToBuildingSpot{});
        // The zero vector is just a starting value, as BuildingSpotDestinationSystem chooses the
        // real spot. The tolerance is already squared, which is the form UpdateDestinationSystem
        // compares with.
        ecb.AddComponent(
            e, AI::PathDestination{glm::vec3(0.0f), visitor->Data()->EndPointToleranceSqr()});
        ecb.AddComponent<Spawning::DecommissionOnPathReached>(e);
        // The false marks the reward as not yet paid; the value is the one read from the car.
        ecb.AddComponent(e, Rewards::RewardData{false, value});
        ++_visitorsSpawnedInRun;
    }
}

}  // namespace lotmerge::Visitors

LOTMERGE_REGISTER_SYSTEM(lotmerge::Visitors::VisitorSpawningSystem);
