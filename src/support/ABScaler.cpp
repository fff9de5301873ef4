/*
 * Scales a transform between two stored scales, driven by updates that DoA and DoB register for.
 * They set the goal fields through SetGoalA or SetGoalB, and OnSystemUpdate uses these to wait,
 * step, apply the scale and test for arrival. Towards types arrive by distance, timed types by
 * progress. On arrival a single move unregisters and reports its end, while a looping one swaps
 * the goal and lets CountLoop decide whether to go on.
 */
#include "support/ABScaler.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/TweenExt.h"

namespace lotmerge::Tweening {

namespace {

float DistanceSqr(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

scene::Transform& ABScaler::Target() const {
    scene::Transform* t = _objToScale.Get();
    if (!t) throw std::runtime_error("ABScaler:: '" + Object().Path() + "' has nothing to scale");
    return *t;
}

void ABScaler::SetGoalA() {
    _destScale = _scaleA;
    _startScale = _scaleB;
    _scaleDuration = _durationToA;
    _aScale = true;
    _bScale = false;
    // Clock must use the same time base here and in OnSystemUpdate, as progress is the difference
    // of the two readings; changing _ignoreUpdateTimeScale during a move would mix two bases.
    _startTime = Clock() + _delayBeforeA;
    _delayTimer = _delayBeforeA;
}

void ABScaler::SetGoalB() {
    _destScale = _scaleB;
    _startScale = _scaleA;
    _scaleDuration = _durationToB;
    _aScale = false;
    _bScale = true;
    _startTime = Clock() + _delayBeforeB;
    _delayTimer = _delayBeforeB;
}

void ABScaler::DoA() {
    _loopCounter = _loopCount;
    SetGoalA();
    SetIsRunning(true);
    Register();
}

void ABScaler::DoB() {
    _loopCounter = _loopCount;
    SetGoalB();
    SetIsRunning(true);
    Register();
}

void ABScaler::OnSystemUpdate(float deltaTime) {
    const float dt = _ignoreUpdateTimeScale ? EngineDelta() : deltaTime;
    _delayTimer -= dt;
    if (_delayTimer > 0.0f) return;
    scene::Transform& target = Target();
    const bool towards = TweenExt::IsTowardsType(_tweenType);
    const float x =
        towards ? dt * _scaleDuration : TweenExt::Progress(Clock() - _startTime, _scaleDuration);
    const glm::vec3 from = towards ? target.LocalScale() : _startScale;
    glm::vec3 scale;
    // The curve's value is the whole scale, not a blend: a value of 0.5 gives (0.5, 0.5, 0.5)
    // whatever the start and goal scales are.
    if (_tweenType == TweenType::CustomCurve)
        scale = glm::vec3(_customCurve(x));
    else
        scale = TweenExt::DoOperation(_tweenType, from, _destScale, x);
    scale = TweenExt::ClampToPositive(scale);
    target.SetLocalScale(scale);

    if (!_loop) {
        // Timed types finish by progress because a custom curve need not end at the goal scale, so
        // a distance test might never succeed.
        const bool done = towards ? DistanceSqr(scale, _destScale) <= _sqrTolerance : x >= 1.0f;
        if (!done) return;
        // Unregistering comes before the event, so a listener that calls DoA or DoB from it starts
        // a move that these lines do not cancel.
        Unregister();
        SetIsRunning(false);
        if (_aScale)
            ReachA();
        else if (_bScale)
            ReachB();
        return;
    }

    // Looping: an end counts only while heading for it, so leaving A (still within the
    // tolerance of A for a few frames) is not taken as arriving there again.
    const bool atA =
        _aScale && (towards ? DistanceSqr(scale, _scaleA) <= _sqrTolerance : x >= 1.0f);
    if (atA) {
        // While looping only the event is raised; _currentState keeps its value.
        Raise(AReached());
        SetGoalB();
        CountLoop();
        return;
    }
    const bool atB =
        _bScale && (towards ? DistanceSqr(scale, _scaleB) <= _sqrTolerance : x >= 1.0f);
    if (atB) {
        Raise(BReached());
        SetGoalA();
        CountLoop();
        _delayTimer = _delayBeforeA;
    }
}

void ABScaler::CountLoop() {
    if (_infiniteLoop) return;
    if (_loopCounter - 1 < 0)
        Unregister();
    else
        _loopCounter -= 1;
}

void ABScaler::ReachA() {
    _currentState = ABState::AState;
    Raise(AReached());
}

void ABScaler::ReachB() {
    _currentState = ABState::BState;
    Raise(BReached());
}

// Needs no move under way and does not stop one. With no transform set, the state still becomes A
// and the event is still raised.
void ABScaler::ForceA() {
    if (scene::Transform* t = _objToScale.Get()) t->SetLocalScale(_scaleA);
    ReachA();
}

void ABScaler::ForceB() {
    if (scene::Transform* t = _objToScale.Get()) t->SetLocalScale(_scaleB);
    ReachB();
}

void ABScaler::Stop() {
    SetIsRunning(false);
    Unregister();
}

void ABScaler::SetScaleA(glm::vec3 scale) {
    _scaleA = scale;
    // _aScale stays set after A is reached, until B becomes the goal. A new scale given in that
    // time updates the goal but is not applied to the transform here.
    if (!_aScale) return;
    _destScale = scale;
    if (scene::Transform* t = _objToScale.Get()) _startScale = t->LocalScale();
}

void ABScaler::SetScaleB(glm::vec3 scale) {
    _scaleB = scale;
    if (!_bScale) return;
    _destScale = scale;
    if (scene::Transform* t = _objToScale.Get()) _startScale = t->LocalScale();
}

void ABScaler::MoveTowardsDirectly(glm::vec3 to, float delta) {
    scene::Transform* t = _objToScale.Get();
    if (!t) return;
    t->SetLocalScale(TweenExt::DoOperation(TweenType::MoveTowards, t->LocalScale(), to, delta));
}

void ABScaler::ReadFields(scene::FieldReader& f) {
    f.Read("scaleA", _scaleA);
    f.Read("scaleB", _scaleB);
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("customCurve", _customCurve);
    f.Read("objToScale", _objToScale);
    f.Read("loop", _loop);
    f.Read("infiniteLoop", _infiniteLoop);
    f.Read("loopCount", _loopCount);
    f.Read("durationToA", _durationToA);
    f.Read("durationToB", _durationToB);
    if (f.Read("tolerance", _tolerance)) _sqrTolerance = _tolerance * _tolerance;
    f.Read("sqrTolerance", _sqrTolerance);
    f.Read("delayBeforeA", _delayBeforeA);
    f.Read("delayBeforeB", _delayBeforeB);
    f.Read("ignoreUpdateTimeScale", _ignoreUpdateTimeScale);
    ReadState(f, "currentState", _currentState);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABScaler, "ABScaler")
