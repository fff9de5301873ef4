/*
 * Hands out slot numbers that stay valid as indices: the two vectors grow in step and are not
 * shortened, while released numbers wait in a set until AddTransform takes them again.
 */
#include "frame/TransformContainer.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::HybridTransformations {

void TransformContainer::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeginFrameGroup>();
}

void TransformContainer::OnCreate() {
    _refArray.reserve(InitialCapacity);
    _refEntities.reserve(InitialCapacity);
    // Serves calls only.
    SetEnabled(false);
}

int TransformContainer::AddTransform(scene::Transform& transform, ecs::Entity entity) {
    if (!_freeIds.empty()) {
        // The set is ordered, so with slots 5 and 2 released, 2 is reused first.
        const int slot = *_freeIds.begin();
        _freeIds.erase(_freeIds.begin());
        _refArray[static_cast<std::size_t>(slot)] = scene::Ref<scene::Transform>(transform);
        _refEntities[static_cast<std::size_t>(slot)] = entity;
        return slot;
    }
    _refArray.emplace_back(transform);
    _refEntities.push_back(entity);
    return static_cast<int>(_refArray.size() - 1);
}

void TransformContainer::ReleaseTransform(int slot) {
    // Out-of-range slots are ignored, and releasing a slot again before its reuse changes nothing.
    if (slot >= 0 && static_cast<std::size_t>(slot) < _refArray.size()) _freeIds.insert(slot);
}

}  // namespace lotmerge::HybridTransformations

LOTMERGE_REGISTER_SYSTEM(lotmerge::HybridTransformations::TransformContainer);
