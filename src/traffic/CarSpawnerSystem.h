#pragma once
// Spawns cars onto their lines while a day is played: each Active spawner that is not waiting
// spawns a car of a kind rolled from the spawn pool whenever its line has a free slot, then
// waits a random delay from its SpawnDelay range. A spawner stops for the day once the day's
// count of spawned cars reaches its TotalMaxQuantity (a full line is tested first). The count
// is reset when the next day is loaded and on every clean-up.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"
#include "platform/rx/Disposable.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}
namespace lotmerge::Cars {
class CarData;
}
namespace lotmerge::Tiering {
template <typename T>
class ProbabilityTable;
}

namespace lotmerge::Spawning {

class CarSpawnerSystem : public ecs::SystemBase {
public:
    using SpawnPool = Tiering::ProbabilityTable<const Cars::CarData*>;

    static void Declare(ecs::SystemDeclaration& d);

    // Kept by reference: kinds added to the pool later are rolled from the next spawn on.
    // The pool must outlive its use here (level construction owns it).
    void SetSpawnPool(SpawnPool* pool) { _spawnPool = pool; }
    SpawnPool* GetSpawnPool() const { return _spawnPool; }

    // Cars spawned since the last reset.
    std::int32_t TotalCarsSpawned() const { return _totalCarsSpawned ? *_totalCarsSpawned : 0; }
    // The counter's memory, for readers that keep watching it; valid while the system lives.
    const std::int32_t* TotalCarsSpawnedCounter() const { return _totalCarsSpawned.get(); }
    // Cars spawned since the system was created, never reset (run reports).
    std::int64_t CarsSpawnedInRun() const { return _carsSpawnedInRun; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool SpawnAt(ecs::Entity spawner, ecs::EntityCommandBuffer& ecb);

    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    std::unique_ptr<std::int32_t> _totalCarsSpawned;
    std::vector<rx::DisposablePtr> _subs;
    SpawnPool* _spawnPool = nullptr;
    std::int64_t _carsSpawnedInRun = 0;
    ecs::EntityQuery _spawnersQuery;
    bool _reportedMissingPool = false;
    bool _reportedMissingCar = false;
};

}  // namespace lotmerge::Spawning
