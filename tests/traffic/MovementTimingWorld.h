#pragma once
// A small world for the movement and timer tests: the real bootstrap over a registry that holds
// only the game's groups, command buffers, world time and the systems under test, so the tick
// order and playback points are the real ones and no other system touches the test entities.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/CustomBootstrap.h"
#include "platform/ecs/PlatformSystems.h"
#include "platform/ecs/World.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

namespace lotmerge::traffictest {

class MovementTimingWorld {
public:
    // `systems`: qualified names from the program's registry; `extra`: test-only systems.
    explicit MovementTimingWorld(const std::vector<std::string>& systems,
                                 std::vector<ecs::SystemTypeInfo> extra = {}) {
        log::SetConsoleEnabled(false);
        ecs::RegisterPlatformSystems(_registry);
        std::vector<std::string> names = {"EntitiesExt.BeforeSimulationGroup",
                                          "EntitiesExt.AfterSimulationGroup",
                                          "EntitiesExt.BeginFrameGroup",
                                          "EntitiesExt.NextFrameEntityCommandBufferSystem",
                                          "EntitiesExt.BeginFrameEntityCommandBufferSystem",
                                          "EntitiesExt.AfterSimulationEntityCommandBufferSystem",
                                          "Timing.UpdateTimeSystem"};
        names.insert(names.end(), systems.begin(), systems.end());
        for (const std::string& name : names) {
            const ecs::SystemTypeInfo* type = ecs::SystemRegistry::Global().Find(name);
            if (!type) throw std::runtime_error("no system " + name);
            _registry.Add(*type);
        }
        for (ecs::SystemTypeInfo& info : extra)
            _registry.Add(std::move(info));
        EntitiesExt::CustomBootstrap bootstrap;
        bootstrap.SetLoadProfile(false);
        bootstrap.SetRegistry(_registry);
        bootstrap.Initialize(EntitiesExt::CustomBootstrap::kWorldName);
        _world = bootstrap.TakeWorld();
    }

    // One engine frame of `dt` seconds. The first one starts the clock without advancing it.
    void Tick(float dt) {
        engine::Time::BeginFrame(dt);
        _world->Update();
    }

    ecs::World& World() { return *_world; }
    ecs::EntityManager& Em() { return _world->EntityManager(); }
    double Elapsed() const { return _world->Time().ElapsedTime; }

private:
    ecs::SystemRegistry _registry;  // outlives the world: systems point at its type records
    std::unique_ptr<ecs::World> _world;
};

}  // namespace lotmerge::traffictest
