#pragma once
// The table of scene-object transforms that entities copy their values to and from: each slot
// holds a transform and the entity registered with it. Released slots keep their contents until
// reused; the copying systems skip slots whose entity no longer fits.

#include <cstdint>
#include <set>
#include <vector>

#include "platform/ecs/System.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace lotmerge::HybridTransformations {

class TransformContainer : public ecs::SystemBase {
public:
    static constexpr int InitialCapacity = 128;

    static void Declare(ecs::SystemDeclaration& d);

    // Returns the slot: the lowest released one when there is one, else a new one at the end.
    int AddTransform(scene::Transform& transform, ecs::Entity entity);
    void ReleaseTransform(int slot);

    const std::vector<scene::Ref<scene::Transform>>& RefArray() const { return _refArray; }
    // A copy of the slot-to-entity list, index-aligned with RefArray.
    std::vector<ecs::Entity> AlignedEntities() const { return _refEntities; }
    std::size_t FreeCount() const { return _freeIds.size(); }

protected:
    void OnCreate() override;

private:
    std::vector<scene::Ref<scene::Transform>> _refArray;
    std::vector<ecs::Entity> _refEntities;
    std::set<int> _freeIds;
};

}  // namespace lotmerge::HybridTransformations
