/*
 * Searches each tick for two buildings that can merge and, while it finds a pair, holds the cars
 * and moves the finger between them. Completion is polled: a Selected entity seen in a tick that
 * also has a pair saves the flag and disables the system. _disabledLogicPrior remembers that this
 * system turned the car systems off, and each way out goes through HideAndResume, which turns them
 * back on.
 */
#include "flow/TutorialMergeSystem.h"

#include "economy/Building.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"
#include "traffic/CarSpawnerSystem.h"
#include "traffic/ParkingSystem.h"

namespace lotmerge::Tutorials {
class TutorialBuildingPurchaseSystem;
}

namespace lotmerge::Tutorials {

using Profile::PlayerProfile;

void TutorialMergeSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<Tutorials::TutorialBuildingPurchaseSystem>();
}

void TutorialMergeSystem::OnCreate() {
    // The only query that decides whether this runs: the buildings.
    _buildingQuery =
        GetEntityQuery(ecs::QueryDesc()
                           .ReadOnly<ecs::Managed<Buildings::Building>,
                                     HybridTransformations::Position, Merging::MergeData>());
    // Kept from deciding whether the system runs: otherwise the hint could not appear until
    // something had already been picked up.
    _selectedQuery =
        EntityManager().CreateEntityQuery(ecs::QueryDesc().ReadOnly<Merging::Selected>());
    _carSpawningSystem = &GetWorld().GetOrCreateSystem<Spawning::CarSpawnerSystem>();
    _parkingSystem = &GetWorld().GetOrCreateSystem<Parking::ParkingSystem>();
    _finger.emplace(EntityManager());
    SetEnabled(!PlayerProfile::TutorialData().BuildingMergeComplete);
}

void TutorialMergeSystem::SetCarLogicEnabled(bool enabled) {
    _carSpawningSystem->SetEnabled(enabled);
    _parkingSystem->SetEnabled(enabled);
    _disabledLogicPrior = !enabled;
}

void TutorialMergeSystem::HideAndResume() {
    _finger->Hide();
    // Without the test, each tick without a pair would enable the car systems again, even if other
    // code had disabled them.
    if (_disabledLogicPrior) SetCarLogicEnabled(true);
}

void TutorialMergeSystem::OnStopRunning() {
    // The last building went (a level rebuilt, the tutorial done): cars must not stay held.
    HideAndResume();
}

void TutorialMergeSystem::OnUpdate() {
    ecs::EntityManager& em = EntityManager();
    const auto buildings = _buildingQuery.ToEntityArray();
    const ecs::Entity* one = nullptr;
    const ecs::Entity* two = nullptr;
    // Both orders of a pair are tried, so CanMergeWith need not be symmetric. The first match ends
    // both loops; one and two point into the local array and are valid for this update only.
    for (std::size_t i = 0; i < buildings.size() && !one; ++i)
        for (std::size_t j = 0; j < buildings.size(); ++j) {
            if (i == j) continue;
            if (em.GetComponent<Merging::MergeData>(buildings[i])
                    .CanMergeWith(em.GetComponent<Merging::MergeData>(buildings[j]))) {
                one = &buildings[i];
                two = &buildings[j];
                break;
            }
        }
    // Returning before the selection test means a pick-up with no pair on the map does not
    // complete the tutorial.
    if (!one) {
        HideAndResume();
        return;
    }
    SetCarLogicEnabled(false);
    _finger->Sweep(em.GetComponent<HybridTransformations::Position>(*one).Value,
                   em.GetComponent<HybridTransformations::Position>(*two).Value, Time().DeltaTime);
    if (_selectedQuery.IsEmpty()) return;
    // The whole record is read, changed and written back, so the flags of the other tutorials keep
    // their values.
    Tutorial::TutorialSaveData flags = PlayerProfile::TutorialData();
    flags.BuildingMergeComplete = true;
    PlayerProfile::SetTutorialData(flags);
    HideAndResume();
    SetEnabled(false);
}

}  // namespace lotmerge::Tutorials

LOTMERGE_REGISTER_SYSTEM(lotmerge::Tutorials::TutorialMergeSystem);
