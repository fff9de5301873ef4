#pragma once
// Rebuilds the building spots when a level is loaded: in the tick in which the level-changed
// entity exists, every spot shows its saved record from the profile; a spot without one gets a
// fresh record, stored in the profile: locked, or for sale when the spot is authored to start
// so. Buildings come from the pool of
// the game settings' building template.

#include <cstdint>
#include <map>

#include "platform/ecs/System.h"

namespace lotmerge::Buildings {

class BuildingSpot;

class LoadBuildingsSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _spotQuery;
    std::map<std::int32_t, BuildingSpot*> _spots;  // by custom id, rebuilt each run
};

}  // namespace lotmerge::Buildings
