#pragma once
// The real world of the game for system tests: built by the game's own bootstrap (every
// system in its group and order), without loading a profile, and ticked with a fixed delta.

#include <memory>

#include "frame/CustomBootstrap.h"
#include "platform/ecs/World.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

namespace lotmerge::testing {

inline std::unique_ptr<ecs::World> BuildGameWorld(
    const ecs::SystemRegistry& registry = ecs::SystemRegistry::Global()) {
    log::SetConsoleEnabled(false);
    EntitiesExt::CustomBootstrap bootstrap;
    bootstrap.SetLoadProfile(false);
    bootstrap.SetRegistry(registry);
    bootstrap.Initialize(EntitiesExt::CustomBootstrap::kWorldName);
    return bootstrap.TakeWorld();
}

// One engine frame's tick of the world.
inline void Tick(ecs::World& world, float deltaSeconds = 1.0f / 60.0f) {
    engine::Time::BeginFrame(deltaSeconds);
    world.Update();
}

}  // namespace lotmerge::testing
