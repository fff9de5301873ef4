#pragma once
// Sees a car close ahead: each tick every entity with detection settings casts a sphere along
// its normalised forward axis (Distance, against LayerMask) and sets DetectObstacles when the
// first qualifying hit is another car that takes part in traffic (Active). Parked cars, the
// car itself and cars not yet bound to an entity never count.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"
#include "platform/physics/Hits.h"

namespace lotmerge::Movement {

class ObstacleDetectionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _query;
    physics::HitBuffer _hits{};
};

}  // namespace lotmerge::Movement
