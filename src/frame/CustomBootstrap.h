#pragma once
// Builds the one simulation world, "Custom Default World": loads the profile, creates every
// system of the program into its groups (leaving out the platform's groups and systems that
// the game does not use), sorts the groups and hands the root group to the engine.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ecs/System.h"
#include "platform/ecs/World.h"

namespace lotmerge::engine {
class Engine;
}

namespace lotmerge::EntitiesExt {

using TypeSet = std::set<std::string, std::less<>>;

class CustomBootstrap {
public:
    static constexpr const char* kWorldName = "Custom Default World";

    // Builds the world; returns true when it is fully set up. Throws ecs::InvalidOperationError
    // on a configuration fault of the program ("Bad type", invalid group declarations).
    bool Initialize(const std::string& defaultWorldName);

    // Where system types are collected from and group declarations resolved; the program's
    // registry by default (tests bring their own).
    void SetRegistry(const ecs::SystemRegistry& registry) { _registry = &registry; }
    // Skips loading the profile (tests that build several worlds in one process).
    void SetLoadProfile(bool load) { _loadProfile = load; }

    std::unique_ptr<ecs::World> TakeWorld() { return std::move(_world); }
    ecs::World* World() const { return _world.get(); }

    // The nine platform types that no system is created for or placed into.
    static TypeSet CompileExcludeGroupTypes();

    static void AddSystemToRootLevelSystemGroupsInternal(
        ecs::World& world, const std::vector<const ecs::SystemTypeInfo*>& systemTypes,
        ecs::ComponentSystemGroup& defaultGroup, const TypeSet& rootGroups, const TypeSet& excluded,
        const ecs::SystemRegistry& registry = ecs::SystemRegistry::Global());

    // Resolves one declaration of `system`: the group it names, or null.
    static ecs::ComponentSystemGroup* FindGroup(
        ecs::World& world, const ecs::SystemTypeInfo& system, const ecs::SystemAttribute& attribute,
        const TypeSet& excluded,
        const ecs::SystemRegistry& registry = ecs::SystemRegistry::Global());

private:
    const ecs::SystemRegistry* _registry = &ecs::SystemRegistry::Global();
    bool _loadProfile = true;
    std::unique_ptr<ecs::World> _world;
};

// Called once at start-up, before the first scene's objects exist; owns the world for the rest
// of the application's life and adds it to the engine's frame loop.
class AutomaticCustomWorldBootstrap {
public:
    static void Initialize(engine::Engine& engine);
    static ecs::World* World() { return _world.get(); }
    // Application end: the world's systems release what they hold.
    static void Shutdown();

private:
    static inline std::unique_ptr<ecs::World> _world;
    static inline engine::Engine* _engine = nullptr;
};

}  // namespace lotmerge::EntitiesExt
