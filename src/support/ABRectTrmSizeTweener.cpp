/*
 * Moves a rectangle's size between two stored sizes, one registered update at a time. DoA and DoB
 * refill the loop counter, set the goal, start, duration and delay, and then register. An update
 * waits out the delay, applies a new size and tests it against the goal. A single move ends by
 * unregistering; a looping one turns to the other end until CountLoop finds the counter spent.
 */
#include "support/ABRectTrmSizeTweener.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/TweenExt.h"

namespace lotmerge::Tweening {

namespace {

float DistanceSqr(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

void ABRectTrmSizeTweener::SetDestA() {
    _destSize = _sizeA;
    _startSize = _sizeB;
    _duration = _durationToA;
    _aSize = true;
    _bSize = false;
    // The start time is put off by the delay, so the wait does not count as progress in the timed
    // tween types.
    _startTime = EngineTime() + _delayBeforeA;
    _delayTimer = _delayBeforeA;
}

void ABRectTrmSizeTweener::SetDestB() {
    _destSize = _sizeB;
    _startSize = _sizeA;
    _duration = _durationToB;
    _aSize = false;
    _bSize = true;
    _startTime = EngineTime() + _delayBeforeB;
    _delayTimer = _delayBeforeB;
}

void ABRectTrmSizeTweener::DoA() {
    _loopCounter = _loopCount;
    SetDestA();
    SetIsRunning(true);
    Register();
}

void ABRectTrmSizeTweener::DoB() {
    _loopCounter = _loopCount;
    SetDestB();
    SetIsRunning(true);
    Register();
}

void ABRectTrmSizeTweener::OnSystemUpdate(float deltaTime) {
    const float dt = _ignoreUpdateTimeScale ? EngineDelta() : deltaTime;
    _delayTimer -= dt;
    if (_delayTimer > 0.0f) return;
    ITweenRect* rect = _objToResize.Get();
    if (!rect)
        throw std::runtime_error("ABRectTrmSizeTweener:: '" + Object().Path() +
                                 "' has no rectangle");
    const bool towards = TweenExt::IsTowardsType(_tweenType);
    // For the towards types x is the step of this update: a speed of 200 and a dt of 0.02 give 4
    // units. For the others it is the progress through the duration.
    const float x =
        towards ? dt * _duration : TweenExt::Progress(EngineTime() - _startTime, _duration);
    // Timed types keep the fixed start, since applying the progress to the already changed size
    // would count it twice.
    const glm::vec2 from = towards ? rect->Size() : _startSize;
    const glm::vec2 size = TweenExt::DoOperation(_tweenType, from, _destSize, x);
    rect->SetSizeWithCurrentAnchors(size);

    if (!_loop) {
        // Both sides are squared: the default 0.1 accepts a distance of about 0.32 units.
        if (DistanceSqr(size, _destSize) > _sqrTolerance) return;
        if (_aSize)
            ReachA();
        else if (_bSize)
            ReachB();
        SetIsRunning(false);
        Unregister();
        return;
    }
    // Looping: an end counts only while heading for it (see ABScaler).
    if (_aSize && DistanceSqr(size, _sizeA) <= _sqrTolerance) {
        Raise(AReached());
        SetDestB();
        CountLoop();
        return;
    }
    if (_bSize && DistanceSqr(size, _sizeB) <= _sqrTolerance) {
        Raise(BReached());
        SetDestA();
        CountLoop();
    }
}

void ABRectTrmSizeTweener::CountLoop() {
    // A counter of 2 lets three ends be reached: the first makes it 1, the second 0, and the third
    // unregisters. A counter of 0 stops at the first end.
    if (_loopCounter - 1 < 0)
        Unregister();
    else
        _loopCounter -= 1;
}

void ABRectTrmSizeTweener::ReachA() {
    _currentState = ABState::AState;
    Raise(AReached());
}

void ABRectTrmSizeTweener::ReachB() {
    _currentState = ABState::BState;
    Raise(BReached());
}

void ABRectTrmSizeTweener::ForceA() {
    if (ITweenRect* rect = _objToResize.Get()) rect->SetSizeWithCurrentAnchors(_sizeA);
    ReachA();
}

void ABRectTrmSizeTweener::ForceB() {
    if (ITweenRect* rect = _objToResize.Get()) rect->SetSizeWithCurrentAnchors(_sizeB);
    ReachB();
}

void ABRectTrmSizeTweener::Stop() {
    SetIsRunning(false);
    Unregister();
}

void ABRectTrmSizeTweener::ReadFields(scene::FieldReader& f) {
    f.Read("sizeA", _sizeA);
    f.Read("sizeB", _sizeB);
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("objToResize", _objToResize);
    f.Read("loop", _loop);
    f.Read("loopCount", _loopCount);
    f.Read("durationToA", _durationToA);
    f.Read("durationToB", _durationToB);
    // sqrTolerance is read second, so a value given there overrides the square worked out here.
    if (f.Read("tolerance", _tolerance)) _sqrTolerance = _tolerance * _tolerance;
    f.Read("sqrTolerance", _sqrTolerance);
    f.Read("delayBeforeA", _delayBeforeA);
    f.Read("delayBeforeB", _delayBeforeB);
    f.Read("ignoreUpdateTimeScale", _ignoreUpdateTimeScale);
    ReadState(f, "currentState", _currentState);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABRectTrmSizeTweener, "ABRectTrmSizeTweener")
