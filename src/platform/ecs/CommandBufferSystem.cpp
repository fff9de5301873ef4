/*
 * Queues command buffers and, on update, takes the whole queue aside, renews the batch number and
 * plays the buffers in order.
 */
#include "platform/ecs/CommandBufferSystem.h"

#include "platform/ecs/World.h"

namespace lotmerge::ecs {

EntityCommandBuffer& EntityCommandBufferSystem::CreateCommandBuffer() {
    _pending.push_back(std::make_unique<EntityCommandBuffer>());
    return *_pending.back();
}

std::uint64_t EntityCommandBufferSystem::NextBatch() {
    static std::uint64_t next = 0;
    return ++next;
}

void EntityCommandBufferSystem::OnUpdate() {
    // Buffers opened while these play back wait for the next update.
    auto buffers = std::move(_pending);
    _pending.clear();
    // Renewed before playback, so buffers opened during it already belong to the new batch.
    _batch = NextBatch();
    for (auto& buffer : buffers)
        buffer->Playback(EntityManager());
}

void EntityCommandBufferSystem::OnDestroy() {
    _pending.clear();
}

}  // namespace lotmerge::ecs
