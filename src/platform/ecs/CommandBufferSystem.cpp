#include "platform/ecs/CommandBufferSystem.h"

#include "platform/ecs/World.h"

namespace lotmerge::ecs {

EntityCommandBuffer& EntityCommandBufferSystem::CreateCommandBuffer() {
    _pending.push_back(std::make_unique<EntityCommandBuffer>());
    return *_pending.back();
}

void EntityCommandBufferSystem::OnUpdate() {
    // Buffers opened while these play back wait for the next update.
    auto buffers = std::move(_pending);
    _pending.clear();
    for (auto& buffer : buffers)
        buffer->Playback(EntityManager());
}

void EntityCommandBufferSystem::OnDestroy() {
    _pending.clear();
}

}  // namespace lotmerge::ecs
