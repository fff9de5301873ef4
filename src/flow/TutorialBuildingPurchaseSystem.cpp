/*
 * Watches for held items, spots for sale and occupied spots, and from these either moves the hint
 * finger or ends the tutorial. The saved flags decide whether it starts enabled; otherwise
 * StartAfterPickUp switches it on. _waitForRelease carries the state of the first hold across
 * updates, and Complete stores the result and disables the system.
 */
#include "flow/TutorialBuildingPurchaseSystem.h"

#include "economy/BuildingSpot.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"

namespace lotmerge::Tutorials {
// A declaration is enough, since the type is only named to set the update order.
class TutorialCarDragSystem;
}

namespace lotmerge::Tutorials {

using Profile::PlayerProfile;

void TutorialBuildingPurchaseSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<Tutorials::TutorialCarDragSystem>();
}

void TutorialBuildingPurchaseSystem::OnCreate() {
    _purchasableBuildingSpotQuery =
        GetEntityQuery(ecs::QueryDesc()
                           .ReadOnly<ecs::Managed<Buildings::BuildingSpot>,
                                     HybridTransformations::Position, Buildings::PurchaseData>()
                           .ReadOnly<Buildings::NonPurchased>()
                           .None<Parking::Occupied>());
    _selectedQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<Merging::Selected>());
    _occupiedBuildingSpotQuery = GetEntityQuery(
        ecs::QueryDesc().ReadOnly<ecs::Managed<Buildings::BuildingSpot>, Parking::Occupied>());
    _finger.emplace(EntityManager());
    const Tutorial::TutorialSaveData flags = PlayerProfile::TutorialData();
    SetEnabled(flags.CarDragComplete && !flags.BuildingPurchaseComplete);
}

void TutorialBuildingPurchaseSystem::StartAfterPickUp() {
    _waitForRelease = true;
    SetEnabled(true);
}

void TutorialBuildingPurchaseSystem::OnStopRunning() {
    // Not running: nothing matched, so nothing was held either.
    if (_selectedQuery.IsEmpty()) _waitForRelease = false;
}

void TutorialBuildingPurchaseSystem::OnUpdate() {
    const bool held = !_selectedQuery.IsEmpty();
    if (!held) _waitForRelease = false;
    // A hold carried over from the start gives held true and pickedUp false. After one update with
    // nothing held, the next hold counts.
    const bool pickedUp = held && !_waitForRelease;
    if ((pickedUp && !_purchasableBuildingSpotQuery.IsEmpty()) ||
        !_occupiedBuildingSpotQuery.IsEmpty()) {
        Complete();
        return;
    }
    const std::int64_t coins = PlayerProfile::SoftCurrency();
    ecs::EntityManager& em = EntityManager();
    for (const ecs::Entity spot : _purchasableBuildingSpotQuery.ToEntityArray()) {
        // A price equal to the balance is affordable: 100 coins are enough for a spot costing 100.
        if (em.GetComponent<Buildings::PurchaseData>(spot).Price > coins) continue;
        _finger->PulseAt(em.GetComponent<HybridTransformations::Position>(spot).Value);
        return;
    }
}

void TutorialBuildingPurchaseSystem::Complete() {
    _finger->StopPulseAndHide();
    // The flags are copied, changed and stored whole, which keeps the other tutorial flags as they
    // were.
    Tutorial::TutorialSaveData flags = PlayerProfile::TutorialData();
    flags.BuildingPurchaseComplete = true;
    PlayerProfile::SetTutorialData(flags);
    SetEnabled(false);
}

}  // namespace lotmerge::Tutorials

LOTMERGE_REGISTER_SYSTEM(lotmerge::Tutorials::TutorialBuildingPurchaseSystem);
