#pragma once
// A command-buffer system: hands out command buffers and, on each update, plays back every
// buffer opened from it since its last update, in the order they were opened.

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/System.h"

namespace lotmerge::ecs {

class EntityCommandBufferSystem : public SystemBase {
public:
    EntityCommandBuffer& CreateCommandBuffer();
    std::size_t PendingBuffers() const { return _pending.size(); }
    // Names the batch of buffers that the next update plays back; it changes at every
    // playback and never repeats, in this system or another, so a caller can tell whether a
    // buffer it opened is still waiting.
    std::uint64_t PendingBatch() const { return _batch; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static std::uint64_t NextBatch();

    std::vector<std::unique_ptr<EntityCommandBuffer>> _pending;
    std::uint64_t _batch = NextBatch();
};

}  // namespace lotmerge::ecs
