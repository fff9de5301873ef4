#pragma once
// A part of a scene object that fills in the entity of its EntityBehaviour: called once for
// every newly created entity, with the begin-frame command buffer that is open then.

#include "platform/ecs/CommandBuffer.h"

namespace lotmerge::EntitiesExt {

class IEntitySupplier {
public:
    virtual ~IEntitySupplier() = default;
    virtual void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) = 0;
};

}  // namespace lotmerge::EntitiesExt
