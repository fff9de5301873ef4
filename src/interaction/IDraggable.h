#pragma once
// What the drag system needs of an object it can pick up: its entity, whether a tap may pick
// it now, moving it with the finger, and putting it back where it rests.

#include <glm/vec3.hpp>

#include "platform/ecs/Entity.h"

namespace lotmerge::Merging {

class IDraggable {
public:
    virtual ~IDraggable() = default;
    // The null entity while the object's entity is not initialised.
    virtual ecs::Entity Entity() const = 0;
    virtual bool CanBeDragged() const = 0;
    // Moves the object to a world position; the rotation stays.
    virtual void DragTo(glm::vec3 nextObjectPos) = 0;
    // Back to the remembered resting position and rotation.
    virtual void ResetToInitialPosRot() = 0;
};

// Marks a scene component as something the drag system can pick and merge.
class IMergeable : public IDraggable {};

}  // namespace lotmerge::Merging
