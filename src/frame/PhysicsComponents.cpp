// The physics layer's scene components under the names templates use.
#include "platform/physics/SceneColliders.h"
#include "platform/scene/ComponentRegistry.h"

LOTMERGE_REGISTER_COMPONENT(lotmerge::physics::BoxCollider, "BoxCollider");
LOTMERGE_REGISTER_COMPONENT(lotmerge::physics::SphereCollider, "SphereCollider");
LOTMERGE_REGISTER_COMPONENT(lotmerge::physics::CapsuleCollider, "CapsuleCollider");
