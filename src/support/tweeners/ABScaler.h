#pragma once
// Scales a transform between two local scales, once or looping (a number of times, or for
// ever). With MoveTowards the duration is a speed in scale units per second; otherwise it is
// seconds for the whole way. CustomCurve sets a uniform scale straight from the curve.

#include <glm/vec3.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "support/tweeners/ABLoopingTweener.h"
#include "support/tweeners/TweenCurve.h"

namespace lotmerge::Tweening {

class ABScaler : public ABLoopingTweener<glm::vec3> {
public:
    glm::vec3 ScaleA() const { return _valueA; }
    // While heading for A the new scale becomes the goal, from the present scale.
    void SetScaleA(glm::vec3 scale) { SetEnd(ABState::AState, scale); }
    glm::vec3 ScaleB() const { return _valueB; }
    void SetScaleB(glm::vec3 scale) { SetEnd(ABState::BState, scale); }
    // Moves the local scale towards `to` by at most `delta` (vector distance).
    void MoveTowardsDirectly(glm::vec3 to, float delta);

    void ReadFields(scene::FieldReader& f) override;

protected:
    glm::vec3 Value() const override;
    void SetValue(glm::vec3 scale) override;
    glm::vec3 Next(glm::vec3 from, float x) const override;
    // The time-based types end on the clock, not on the tolerance.
    bool Arrived(glm::vec3 value, glm::vec3 end, float x) const override;
    double Clock() const override { return _ignoreUpdateTimeScale ? EngineTime() : LoopTime(); }

private:
    void SetEnd(ABState state, glm::vec3 scale);

    TweenCurve _customCurve = TweenCurve::Linear(0, 0, 1, 1);
    scene::Ref<scene::Transform> _objToScale;
};

}  // namespace lotmerge::Tweening
