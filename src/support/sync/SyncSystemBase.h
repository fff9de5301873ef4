#pragma once
// The base of the systems that copy values between entities and the scene-object transforms of
// the bridge's transform table. The query only decides whether the system runs; the work then
// visits every slot of the table and skips slots whose entity no longer fits (released slots,
// destroyed entities).

#include <vector>

#include "frame/Components.h"
#include "frame/TransformContainer.h"
#include "platform/ecs/System.h"
#include "platform/ecs/World.h"

namespace lotmerge::HybridTransformations {

class SyncSystemBase : public ecs::SystemBase {
public:
    HybridTransformations::TransformContainer* TransformContainer() const { return _container; }
    const std::vector<scene::Ref<scene::Transform>>& TransformArray() const {
        return _container->RefArray();
    }
    std::vector<ecs::Entity> AlignedEntities() const { return _container->AlignedEntities(); }

protected:
    void OnCreate() override {
        _container = &GetWorld().GetOrCreateSystem<HybridTransformations::TransformContainer>();
    }
    // Calls copy(entity, transform) for every slot with a live transform and a live entity.
    template <typename Copy>
    void ForEachSlot(Copy&& copy) {
        const auto entities = AlignedEntities();
        const auto& transforms = TransformArray();
        auto& em = EntityManager();
        for (std::size_t i = 0; i < entities.size(); ++i) {
            scene::Transform* t = transforms[i].Get();
            if (t && em.Exists(entities[i])) copy(entities[i], *t);
        }
    }

private:
    HybridTransformations::TransformContainer* _container = nullptr;
};

}  // namespace lotmerge::HybridTransformations
