/*
 * Gives the world point of a building's entrance: the position of the authored marker transform
 * when that reference resolves, otherwise that of the object carrying the component.
 */
#include "economy/BuildingEntrance.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::Buildings {

glm::vec3 BuildingEntrance::Position() const {
    if (const scene::Transform* target = _targetTransform.Get()) return target->Position();
    return GetTransform().Position();
}

void BuildingEntrance::ReadFields(scene::FieldReader& fields) {
    fields.Read("targetTransform", _targetTransform);
}

}  // namespace lotmerge::Buildings

LOTMERGE_REGISTER_COMPONENT(lotmerge::Buildings::BuildingEntrance, "BuildingEntrance");
