#pragma once
// A world of named systems: the real bootstrap over a registry that holds only the platform's
// systems, the game's groups and command buffers and the systems asked for, so the tick order
// and playback points are the real ones and no other system touches the entities at hand.
// System tests and benchmarks build their small worlds with it.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/GameWorld.h"
#include "platform/ecs/PlatformSystems.h"
#include "platform/ecs/World.h"

namespace lotmerge::testing {

class SystemsWorld {
public:
    // `systems`: qualified names from the program's registry; `extra`: systems of the caller's.
    explicit SystemsWorld(const std::vector<std::string>& systems,
                          std::vector<ecs::SystemTypeInfo> extra = {}) {
        ecs::RegisterPlatformSystems(_registry);
        std::vector<std::string> names = {"EntitiesExt.BeforeSimulationGroup",
                                          "EntitiesExt.AfterSimulationGroup",
                                          "EntitiesExt.BeginFrameGroup",
                                          "EntitiesExt.NextFrameEntityCommandBufferSystem",
                                          "EntitiesExt.BeginFrameEntityCommandBufferSystem",
                                          "EntitiesExt.AfterSimulationEntityCommandBufferSystem"};
        names.insert(names.end(), systems.begin(), systems.end());
        for (const std::string& name : names) {
            const ecs::SystemTypeInfo* type = ecs::SystemRegistry::Global().Find(name);
            if (!type) throw std::runtime_error("no system " + name);
            _registry.Add(*type);
        }
        for (ecs::SystemTypeInfo& info : extra)
            _registry.Add(std::move(info));
        _world = BuildGameWorld(_registry);
    }
    SystemsWorld(const SystemsWorld&) = delete;
    SystemsWorld& operator=(const SystemsWorld&) = delete;

    // One engine frame of `dt` seconds.
    void Tick(float dt) { testing::Tick(*_world, dt); }

    ecs::World& World() { return *_world; }
    ecs::EntityManager& Em() { return _world->EntityManager(); }
    double Elapsed() const { return _world->Time().ElapsedTime; }
    template <typename T>
    T& System() {
        return *_world->GetExistingSystem<T>();
    }

private:
    ecs::SystemRegistry _registry;  // outlives the world: systems point at its type records
    std::unique_ptr<ecs::World> _world;
};

}  // namespace lotmerge::testing
