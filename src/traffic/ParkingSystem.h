#pragma once
// Sends waiting cars to parking spots: each tick at most one car, the first waiting car in
// query order, is given a free spot drawn at random. Its wait ends; the spot and the car
// claim each other; it drives there by path finding at its parking speed and lets out a
// visitor when it arrives. Changes land at the next tick's next-frame playback.

#include <vector>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::Parking {

class ParkingSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _freeSpotsQuery;
    ecs::EntityQuery _waitingCarsQuery;
};

}  // namespace lotmerge::Parking
