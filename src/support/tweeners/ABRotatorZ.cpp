/*
 * Turns a target about its local z axis towards one of two angles. DoA and DoB set the start, the
 * goal and the delayed start time and register for updates. Each update works out and applies the
 * next angle, and on arrival raises the state's channel and then Complete. ForceA and ForceB set
 * state and angle directly and raise no channel.
 */
#include "support/tweeners/ABRotatorZ.h"

#include <cmath>
#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EulerAngles.h"
#include "platform/scene/SceneObject.h"
#include "support/tweeners/TweenExt.h"

namespace lotmerge::Tweening {

void ABRotatorZ::DoA() {
    // The update takes the goal to be the opposite of this, so during a run to A CurrentState()
    // answers B.
    _currentState = ABState::BState;  // the state being left
    _startTime = EngineTime() + _delayBeforeA;
    // A timed run begins at the authored B angle wherever the target stands; the towards types go
    // on from the present angle instead.
    _startValue = _angleB;
    _destValue = _angleA;
    Register();
}

void ABRotatorZ::DoB() {
    _currentState = ABState::AState;
    _startTime = EngineTime() + _delayBeforeB;
    _startValue = _angleA;
    _destValue = _angleB;
    Register();
}

void ABRotatorZ::OnSystemUpdate(float deltaTime) {
    scene::Transform* target = _target.Get();
    if (!target) throw std::runtime_error("ABRotatorZ:: '" + Object().Path() + "' has no target");
    const bool towards = TweenExt::IsTowardsType(_tweenType);
    const double clock = _ignoreUpdateTimeScale ? EngineTime() : LoopTime();
    const float t = TweenExt::FrameTime(towards, _durationSpeed, deltaTime, clock - _startTime);
    const float current = towards ? target->LocalEulerAngles().z : _startValue;
    const float angle = _tweenType == TweenType::CustomCurve
                            ? TweenExt::LerpUnclamped(_startValue, _destValue, _curve(t))
                            : TweenExt::DoOperation(_tweenType, current, _destValue, t);
    SetAngle(angle);
    // Arrival is judged by angle, not by time: with a goal of 90 and a tolerance of 0.5, an angle
    // of 89.6 ends the run.
    if (std::abs(angle - _destValue) > _tolerance) return;
    // Unregistered before the channels are raised, so a listener that calls DoA or DoB keeps its
    // new registration.
    Unregister();
    // The state is the one being left.
    Reach(_currentState == ABState::BState ? ABState::AState : ABState::BState);
    Raise(Complete());
}

void ABRotatorZ::SetAngle(float degrees) {
    // The whole local rotation is rebuilt from z alone, so a turn about x or y is lost.
    if (scene::Transform* target = _target.Get())
        target->SetLocalRotation(scene::AngleAxisDegrees(degrees, {0, 0, 1}));
}

void ABRotatorZ::ForceA() {
    _currentState = ABState::AState;
    SetAngle(_angleA);
}

void ABRotatorZ::ForceB() {
    _currentState = ABState::BState;
    SetAngle(_angleB);
}

void ABRotatorZ::ReadFields(scene::FieldReader& f) {
    f.Read("target", _target);
    f.Read("curve", _curve);
    f.Read("angleA", _angleA);
    f.Read("angleB", _angleB);
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("delayBeforeA", _delayBeforeA);
    f.Read("delayBeforeB", _delayBeforeB);
    f.Read("durationSpeed", _durationSpeed);
    f.Read("tolerance", _tolerance);
    f.Read("ignoreUpdateTimeScale", _ignoreUpdateTimeScale);
    ReadCurrentState(f);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABRotatorZ, "ABRotatorZ")
