#pragma once
// The four position and rotation sync tags as a flag set, and operations to read an entity
// bridge's tags into one and to write one back as tag adds and removes.

#include <cstdint>

#include "frame/EntityBehaviour.h"

namespace lotmerge::HybridTransformations {

enum class SyncState : std::uint32_t {
    None = 0,
    SyncPositionToEntity = 1,
    SyncRotationToEntity = 2,
    SyncPositionToTransform = 4,
    SyncRotationToTransform = 8,
};

class SyncStateExt {
public:
    static SyncState Add(SyncState state, SyncState flag) {
        return static_cast<SyncState>(static_cast<std::uint32_t>(state) |
                                      static_cast<std::uint32_t>(flag));
    }
    static SyncState AddIfTrue(SyncState state, SyncState flag, bool condition) {
        return condition ? Add(state, flag) : state;
    }
    static SyncState Remove(SyncState state, SyncState flag) {
        return static_cast<SyncState>(static_cast<std::uint32_t>(state) &
                                      ~static_cast<std::uint32_t>(flag));
    }
    static bool Has(SyncState state, SyncState flag) {
        return (static_cast<std::uint32_t>(state) & static_cast<std::uint32_t>(flag)) != 0;
    }
    // The bridge's current four tags; None when it is not initialised.
    static SyncState PackSyncState(const EntitiesExt::EntityBehaviour& bridge);
    // Records an add of each tag whose flag is set and a remove of each that is clear, in the
    // order position-to-entity, position-to-transform, rotation-to-entity, rotation-to-transform.
    static void UnPackTo(SyncState state, ecs::EntityCommandBuffer& buffer, ecs::Entity entity);
    static void UnPackTo(SyncState state, EntitiesExt::EntityBehaviour& bridge);
};

}  // namespace lotmerge::HybridTransformations
