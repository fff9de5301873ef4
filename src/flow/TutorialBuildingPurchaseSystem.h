#pragma once
// The purchase tutorial: the finger pulses over the first spot for sale that the player can
// afford. It completes once a building stands on any spot, or once the player picks something
// up while a spot is for sale; the flag BuildingPurchaseComplete is then set. Enabled at
// creation while the drag tutorial is done and this one is not, and by the drag tutorial when
// it completes.
//
// The drag tutorial completes on a pick-up, and that car is still held when this one starts:
// a pick-up counts here only after the player has let go once, so the hint is seen at all.

#include <optional>

#include "flow/TutorialFinger.h"
#include "platform/ecs/System.h"

namespace lotmerge::Tutorials {

class TutorialBuildingPurchaseSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // Enables the tutorial while something is held; that hold does not complete it.
    void StartAfterPickUp();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnStopRunning() override;

private:
    void Complete();

    ecs::EntityQuery _purchasableBuildingSpotQuery;
    ecs::EntityQuery _selectedQuery;
    ecs::EntityQuery _occupiedBuildingSpotQuery;
    std::optional<TutorialFinger> _finger;
    bool _waitForRelease = false;
};

}  // namespace lotmerge::Tutorials
