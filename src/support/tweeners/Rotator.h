#pragma once
// Turns a transform continuously about its own axes: `rotation` degrees per second about x, y
// and z, times a direction of 1 or -1 (drawn at random on each enable unless switched off).
// Without an authored transform it turns its own object.

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "support/update/Updatables.h"

namespace lotmerge::Tweening {

class Rotator : public scene::Component, public UpdateSys::IUpdatable {
public:
    ~Rotator() override;
    void SetDirection(int direction) { _direction = direction; }
    int Direction() const { return _direction; }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 _rotation{0.0f};
    bool _randomizeDirection = true;
    scene::Ref<scene::Transform> _transform;
    int _direction = 1;
};

}  // namespace lotmerge::Tweening
