#pragma once
// The entrance marker inside a building model: the point visitors walk to.
//
// Authored fields: "targetTransform" (path to the marker; default: this object).

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace lotmerge::Buildings {

class BuildingEntrance : public scene::Component {
public:
    // World position of the marker.
    glm::vec3 Position() const;

    void ReadFields(scene::FieldReader& fields) override;

private:
    scene::Ref<scene::Transform> _targetTransform;
};

}  // namespace lotmerge::Buildings
