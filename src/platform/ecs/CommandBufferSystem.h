#pragma once
// A command-buffer system: hands out command buffers and, on each update, plays back every
// buffer opened from it since its last update, in the order they were opened.

#include <deque>
#include <memory>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/System.h"

namespace lotmerge::ecs {

class EntityCommandBufferSystem : public SystemBase {
public:
    EntityCommandBuffer& CreateCommandBuffer();
    std::size_t PendingBuffers() const { return _pending.size(); }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    std::vector<std::unique_ptr<EntityCommandBuffer>> _pending;
};

}  // namespace lotmerge::ecs
