#pragma once
// Puts parked cars on a freshly loaded level's spots: on the first level with a tutorial two
// cars of one kind far apart, then the cars saved at the last day change (entries whose spot
// or kind is gone are dropped and replaced by random cars), or, with nothing saved, the
// level's number of initial random cars. Kinds are rolled from the car table's initial tier.
// SaveDayCars writes the cars standing on the spots into the profile at each day change.
// Runs only in the tick after a level load (while LevelChangedData exists).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "content/tiering/ProbabilityTable.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}
namespace lotmerge::Cars {
class CarData;
}

namespace lotmerge::Parking {

class FillParkingSpotsSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // Replaces the profile's day list with one record per occupied parking spot.
    void SaveDayCars();

    // Cars placed on parking spots (initial, tutorial and restored day cars) since the system
    // was created, never reset (run reports).
    std::int64_t CarsPlacedInRun() const { return _carsPlacedInRun; }

    // The table parked cars are rolled from, as built at the last level load.
    const Tiering::ProbabilityTable<const Cars::CarData*>& CarsToSpawn() const {
        return _carsToSpawn;
    }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // Free spots by SceneObjectId, in the order the ids were first seen.
    struct SpotMap {
        std::vector<std::int32_t> order;
        std::unordered_map<std::int32_t, ecs::Entity> spots;
    };

    void PlaceTutorialCars(const std::vector<ecs::Entity>& freeSpots, SpotMap& map,
                           ecs::EntityCommandBuffer& ecb);
    std::int32_t RestoreDayCars(SpotMap& map, ecs::EntityCommandBuffer& ecb);
    void PlaceRandomCars(std::int32_t count, SpotMap& map, ecs::EntityCommandBuffer& ecb);
    // Returns the car's entity, or null when no car could be taken from the pool.
    ecs::Entity PlaceCar(const Cars::CarData& kind, ecs::Entity spot,
                         ecs::EntityCommandBuffer& ecb);

    ecs::EntityQuery _spotsQuery;
    ecs::EntityQuery _occupiedSpotsQuery;
    EntitiesExt::NextFrameEntityCommandBufferSystem* _nextFrameECBSystem = nullptr;
    Tiering::ProbabilityTable<const Cars::CarData*> _carsToSpawn;
    std::int64_t _carsPlacedInRun = 0;
};

}  // namespace lotmerge::Parking
