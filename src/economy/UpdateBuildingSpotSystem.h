#pragma once
// Refreshes every building spot from the profile once after each change: LoadNextDay,
// LevelGenerationCompleted, RefreshBuildingSpots and BuildingSpawned enable it (and it starts
// enabled); its next update with at least one spot shows each spot's saved record, sets the
// spot's price (BaseBuildingPrice + ExtraBuildingCostPerPurchase x buildings bought so far,
// through the next-frame buffer), clears the record's appear-animation flag and stores it, then
// it disables itself.

#include <vector>

#include "platform/ecs/System.h"
#include "platform/rx/Disposable.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::BuildingSpots {

class UpdateBuildingSpotSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // The price of the next building with the current settings and purchases.
    static std::int32_t CurrentPrice();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    std::vector<rx::DisposablePtr> _subs;
    ecs::EntityQuery _spotQuery;
    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
};

}  // namespace lotmerge::BuildingSpots
