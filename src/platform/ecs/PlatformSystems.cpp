/*
 * Fills a registry with the platform's own group and system types, each described by
 * MakeSystemTypeInfo.
 */
#include "platform/ecs/PlatformSystems.h"

namespace lotmerge::ecs {

// Must use the registry it is given: SystemRegistry::Global() calls this while its own static is
// still being initialised, so it cannot be re-entered from here. The order of the calls does not
// affect AllTypes(), which sorts by name.
void RegisterPlatformSystems(SystemRegistry& registry) {
    registry.Add(MakeSystemTypeInfo<SimulationGroup>());
    registry.Add(MakeSystemTypeInfo<InitializationGroup>());
    registry.Add(MakeSystemTypeInfo<PresentationGroup>());
    registry.Add(MakeSystemTypeInfo<LateSimulationGroup>());
    registry.Add(MakeSystemTypeInfo<TransformGroup>());
    registry.Add(MakeSystemTypeInfo<FixedStepSimulationGroup>());
    registry.Add(MakeSystemTypeInfo<VariableRateSimulationGroup>());
    registry.Add(MakeSystemTypeInfo<CompanionObjectSyncSystem>());
    registry.Add(MakeSystemTypeInfo<CompanionTransformSyncSystem>());
    registry.Add(MakeSystemTypeInfo<CompilerCompatibilityTestSystem>());
    registry.Add(MakeSystemTypeInfo<PlatformTimeSystem>());
    registry.Add(MakeSystemTypeInfo<PlatformAllocatorResetSystem>());
    registry.Add(MakeSystemTypeInfo<SimulationStartCommandBufferSystem>());
    registry.Add(MakeSystemTypeInfo<SimulationEndCommandBufferSystem>());
}

}  // namespace lotmerge::ecs
