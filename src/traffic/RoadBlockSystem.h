#pragma once
// Swings road-block barriers: a barrier opens while an unselected car stands in its opening
// zone and some car is driving to a parking spot, and closes in every other tick.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"
#include "platform/physics/Hits.h"

namespace lotmerge::Parking {

class RoadBlockSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _roadBlocksQuery;
    ecs::EntityQuery _movingCarsQuery;
    physics::OverlapBuffer _colliders{};
};

}  // namespace lotmerge::Parking
