/*
 * Passes placement straight through to the scene transform, so an element keeps no pose of its own
 * and stores only its id.
 */
#include "content/level/MapElement.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Transform.h"

namespace lotmerge::Levels {

glm::vec3 MapElement::Position() const {
    return GetTransform().Position();
}

glm::quat MapElement::Rotation() const {
    return GetTransform().Rotation();
}

glm::vec3 MapElement::LocalScale() const {
    return GetTransform().LocalScale();
}

// The pose is set in world space but the scale is local, so a scaled parent still changes the
// final size.
void MapElement::SetTRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    scene::Transform& t = GetTransform();
    t.SetPositionAndRotation(position, rotation);
    t.SetLocalScale(scale);
}

void MapElement::SetCustomId(std::int32_t id) {
    _customId = id;
}

void MapElement::ReadFields(scene::FieldReader& fields) {
    fields.Read("customId", _customId);
}

}  // namespace lotmerge::Levels

LOTMERGE_REGISTER_COMPONENT(lotmerge::Levels::MapElement, "MapElement");
