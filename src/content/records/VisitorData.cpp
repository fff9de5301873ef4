/*
 * Gives an entity the movement components of its visitor kind, written through a command buffer.
 */
#include "content/records/VisitorData.h"

#include <utility>

#include "frame/components/Movement.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/random/Random.h"

namespace lotmerge::Visitors {

VisitorData::VisitorData(std::string id) : IdentifiedRecord(std::move(id)) {}

float VisitorData::MoveSpeed() const {
    return random::Range(_moveSpeedMin, _moveSpeedMax);
}

void VisitorData::SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& commands) const {
    // MoveSpeed() draws again here, so two visitors of one kind can differ, say 1.6 and 2.1 with
    // the defaults.
    commands.SetComponent(entity, Movement::MoveSpeed{MoveSpeed()});
    commands.SetComponent(entity, Movement::RotationSpeed{_rotationSpeed});
}

}  // namespace lotmerge::Visitors
