/*
 * Sweeps the hint finger between two tutorial cars until something is selected, then records the
 * tutorial as done and starts the purchase tutorial. A single update performs the whole handover,
 * ending with this system disabled.
 */
#include "flow/TutorialCarDragSystem.h"

#include "flow/PlayerProfile.h"
#include "flow/TutorialBuildingPurchaseSystem.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"

namespace lotmerge::Tutorials {

using Profile::PlayerProfile;

void TutorialCarDragSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void TutorialCarDragSystem::OnCreate() {
    // The only query that decides whether this runs: the tutorial cars.
    _tutorialElementsQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<TutorialElement, HybridTransformations::Position>());
    _selectedQuery =
        EntityManager().CreateEntityQuery(ecs::QueryDesc().ReadOnly<Merging::Selected>());
    _nextFrameECBSystem =
        &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    // On a profile without CarDragComplete, that system disables itself at creation, so OnUpdate
    // has to start it through this pointer.
    _nextTutorialSystem = &GetWorld().GetOrCreateSystem<TutorialBuildingPurchaseSystem>();
    _finger.emplace(EntityManager());
    SetEnabled(!PlayerProfile::TutorialData().CarDragComplete);
}

void TutorialCarDragSystem::OnUpdate() {
    const auto cars = _tutorialElementsQuery.ToEntityArray();
    // The sweep needs two end points. With fewer cars the update stops here, so a selection cannot
    // complete the tutorial either.
    if (cars.size() < 2) return;
    ecs::EntityManager& em = EntityManager();
    const glm::vec3 a = em.GetComponent<HybridTransformations::Position>(cars[0]).Value;
    const glm::vec3 b = em.GetComponent<HybridTransformations::Position>(cars[1]).Value;
    _finger->Sweep(a, b, Time().DeltaTime);

    if (_selectedQuery.IsEmpty()) return;
    // The removals are queued, so both cars keep their TutorialElement until the buffer is played
    // back.
    ecs::EntityCommandBuffer& ecb = _nextFrameECBSystem->CreateCommandBuffer();
    ecb.RemoveComponent<TutorialElement>(cars[0]);
    ecb.RemoveComponent<TutorialElement>(cars[1]);
    _finger->Hide();
    Tutorial::TutorialSaveData flags = PlayerProfile::TutorialData();
    flags.CarDragComplete = true;
    PlayerProfile::SetTutorialData(flags);
    _nextTutorialSystem->StartAfterPickUp();
    SetEnabled(false);
}

}  // namespace lotmerge::Tutorials

LOTMERGE_REGISTER_SYSTEM(lotmerge::Tutorials::TutorialCarDragSystem);
