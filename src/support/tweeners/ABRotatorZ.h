#pragma once
// Turns a transform's local rotation about z between two angles (degrees). With MoveTowards
// the duration is a speed in degrees per second; otherwise it is seconds for the whole turn.

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "support/tweeners/ABTweener.h"
#include "support/tweeners/TweenCurve.h"

namespace lotmerge::Tweening {

class ABRotatorZ : public ABTweener {
public:
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override { Unregister(); }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnDisable() override { Stop(); }

private:
    void SetAngle(float degrees);

    scene::Ref<scene::Transform> _target;
    TweenCurve _curve = TweenCurve::EaseInOut(0, 0, 1, 1);
    float _angleA = 0.0f, _angleB = 0.0f;  // [Units: deg]
    TweenType _tweenType = TweenType::Lerp;
    float _delayBeforeA = 0.0f, _delayBeforeB = 0.0f;  // [Units: s] waits before a run
    float _durationSpeed = 0.0f;                       // [Units: deg/s with MoveTowards, else s]
    float _tolerance = 0.0f;                           // [Units: deg] arrival
    bool _ignoreUpdateTimeScale = false;

    double _startTime = 0.0;
    float _startValue = 0.0f, _destValue = 0.0f;
};

}  // namespace lotmerge::Tweening
