/*
 * Spins a transform about its own axes while the component is enabled. OnEnable settles the
 * direction and joins the update system, each update turns by one step, and OnDisable asks to
 * leave again.
 */
#include "support/tweeners/Rotator.h"

#include "platform/random/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "support/update/UpdateSystemExt.h"

namespace lotmerge::Tweening {

Rotator::~Rotator() {
    // As a tweener: the stop on disable is buffered, so leave a pass under way at once too.
    UpdateSys::UpdateSystemExt::Forget(this);
}

void Rotator::OnEnable() {
    // The draw replaces an authored direction, or one set through SetDirection before the enable.
    if (_randomizeDirection) _direction = random::Value() <= 0.5f ? -1 : 1;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void Rotator::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void Rotator::OnSystemUpdate(float deltaTime) {
    scene::Transform* t = _transform ? _transform.Get() : &GetTransform();
    // Frame time keeps the speed the same at any frame rate: 90 degrees per second with direction
    // -1 over 0.02 s turns by -1.8 degrees.
    t->Rotate(_rotation * static_cast<float>(_direction) * deltaTime, scene::Space::Self);
}

void Rotator::ReadFields(scene::FieldReader& f) {
    f.Read("rotation", _rotation);
    f.Read("randomizeDirection", _randomizeDirection);
    f.Read("transform", _transform);
    f.Read("direction", _direction);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::Rotator, "Rotator")
