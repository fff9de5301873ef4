#pragma once
// Spawns cars of rolled tiers onto their lines.

#include "platform/ecs/System.h"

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

    // The level's weighted table of car kinds. Kept by reference, not copied, so kinds added
    // to it later are rolled from the next spawn on; null until level construction sets it.
    void SetSpawnPool(SpawnPool* pool) { _spawnPool = pool; }
    SpawnPool* GetSpawnPool() const { return _spawnPool; }

private:
    SpawnPool* _spawnPool = nullptr;
};

}  // namespace lotmerge::Spawning
