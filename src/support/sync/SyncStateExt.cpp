/*
 * Converts between an entity's position and rotation sync tags and a SyncState bit set, so a set
 * of tags can be held as one value and put back later. Packing reads the bridge directly, while
 * unpacking only records commands in a buffer.
 */
#include "support/sync/SyncStateExt.h"

#include "frame/Components.h"

namespace lotmerge::HybridTransformations {

SyncState SyncStateExt::PackSyncState(const EntitiesExt::EntityBehaviour& bridge) {
    SyncState s = SyncState::None;
    // This None looks the same as that of an entity without tags, and unpacking it removes all
    // four.
    if (!bridge.IsInitialized()) return s;
    // An entity with SyncPositionToEntity and SyncRotationToTransform packs to 1 | 8 = 9.
    s = AddIfTrue(s, SyncState::SyncPositionToEntity, bridge.HasComponent<SyncPositionToEntity>());
    s = AddIfTrue(s, SyncState::SyncRotationToEntity, bridge.HasComponent<SyncRotationToEntity>());
    s = AddIfTrue(s, SyncState::SyncPositionToTransform,
                  bridge.HasComponent<SyncPositionToTransform>());
    s = AddIfTrue(s, SyncState::SyncRotationToTransform,
                  bridge.HasComponent<SyncRotationToTransform>());
    return s;
}

namespace {
template <typename Tag>
void Apply(bool on, ecs::EntityCommandBuffer& buffer, ecs::Entity entity) {
    if (on)
        buffer.AddComponent<Tag>(entity);
    else
        buffer.RemoveComponent<Tag>(entity);
}
}  // namespace

// Clear flags matter as much as set ones: the result replaces the four tags and does not merge
// with them.
void SyncStateExt::UnPackTo(SyncState state, ecs::EntityCommandBuffer& buffer, ecs::Entity entity) {
    Apply<SyncPositionToEntity>(Has(state, SyncState::SyncPositionToEntity), buffer, entity);
    Apply<SyncPositionToTransform>(Has(state, SyncState::SyncPositionToTransform), buffer, entity);
    Apply<SyncRotationToEntity>(Has(state, SyncState::SyncRotationToEntity), buffer, entity);
    Apply<SyncRotationToTransform>(Has(state, SyncState::SyncRotationToTransform), buffer, entity);
}

void SyncStateExt::UnPackTo(SyncState state, EntitiesExt::EntityBehaviour& bridge) {
    UnPackTo(state, bridge.Buffer(), bridge.Entity());
}

}  // namespace lotmerge::HybridTransformations
