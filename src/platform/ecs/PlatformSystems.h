#pragma once
// The platform's own groups and systems. A world built by the game's bootstrap leaves most of
// them out; the two simulation command buffers are played back in the root group.

#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/System.h"

namespace lotmerge::ecs {

class SimulationGroup final : public ComponentSystemGroup {};
class InitializationGroup final : public ComponentSystemGroup {};
class PresentationGroup final : public ComponentSystemGroup {};

class LateSimulationGroup final : public ComponentSystemGroup {
public:
    static void Declare(SystemDeclaration& d) {
        d.UpdateInGroup<SimulationGroup>({.OrderLast = true});
    }
};
class TransformGroup final : public ComponentSystemGroup {
public:
    static void Declare(SystemDeclaration& d) { d.UpdateInGroup<SimulationGroup>(); }
};
class FixedStepSimulationGroup final : public ComponentSystemGroup {
public:
    static void Declare(SystemDeclaration& d) {
        d.UpdateInGroup<SimulationGroup>({.OrderFirst = true});
    }
};
class VariableRateSimulationGroup final : public ComponentSystemGroup {
public:
    static void Declare(SystemDeclaration& d) {
        d.UpdateInGroup<SimulationGroup>({.OrderFirst = true});
    }
};

// Keep companion scene objects in step with entities (unused by the game).
class CompanionObjectSyncSystem final : public SystemBase {
public:
    static void Declare(SystemDeclaration& d) { d.UpdateInGroup<PresentationGroup>(); }
};
class CompanionTransformSyncSystem final : public SystemBase {
public:
    static void Declare(SystemDeclaration& d) { d.UpdateInGroup<TransformGroup>(); }
};
class CompilerCompatibilityTestSystem final : public SystemBase {};

// The platform's world time and allocator reset; they live in the initialisation group.
class PlatformTimeSystem final : public SystemBase {
public:
    static void Declare(SystemDeclaration& d) { d.UpdateInGroup<InitializationGroup>(); }
};
class PlatformAllocatorResetSystem final : public UnmanagedSystem {
public:
    static void Declare(SystemDeclaration& d) { d.UpdateInGroup<InitializationGroup>(); }
};

// Played back first and last in the root simulation group.
class SimulationStartCommandBufferSystem final : public EntityCommandBufferSystem {
public:
    static void Declare(SystemDeclaration& d) {
        d.UpdateInGroup<SimulationGroup>({.OrderFirst = true});
    }
};
class SimulationEndCommandBufferSystem final : public EntityCommandBufferSystem {
public:
    static void Declare(SystemDeclaration& d) {
        d.UpdateInGroup<SimulationGroup>({.OrderLast = true});
    }
};

// Adds the types above to a registry (SystemRegistry::Global() does this itself).
void RegisterPlatformSystems(SystemRegistry& registry);

}  // namespace lotmerge::ecs
