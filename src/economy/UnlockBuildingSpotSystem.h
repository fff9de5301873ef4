#pragma once
// Puts one locked building spot up for sale after a completed day or level: on DayComplete and
// LevelComplete one spot that is locked and not for sale is drawn uniformly at random and its
// saved record becomes "for sale"; the spot shows it at the next refresh. It has no per-tick
// work.

#include <vector>

#include "platform/ecs/System.h"
#include "platform/rx/Disposable.h"

namespace lotmerge::BuildingSpots {

class UnlockBuildingSpotSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    void UnlockRandomSpot();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<rx::DisposablePtr> _subs;
    ecs::EntityQuery _lockedSpotsQuery;
};

}  // namespace lotmerge::BuildingSpots
