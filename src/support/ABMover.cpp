/*
 * Moves a transform in world space between two points, optionally with an offset at the goal, an
 * easing curve or endless looping. DoA and DoB set the destination, mark the run and register;
 * OnSystemUpdate waits out the delay, moves the object and raises the tween event until it
 * arrives. It then unregisters and calls ReachA or ReachB, which raise the events and, when
 * looping, start the opposite run.
 */
#include "support/ABMover.h"

#include <algorithm>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/TweenExt.h"

namespace lotmerge::Tweening {

namespace {

// Left squared to be compared with the squared tolerance without taking a root.
float DistanceSqr(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

void ABMover::SetDestinationB() {
    _aDest = false;
    _bDest = true;
    if (scene::Transform* a = _pointA.Get()) _startPos = a->Position();
    // Keeps a reference to the point, not its position, so a goal that moves during the run is
    // followed. The start position above is a copy and stays fixed.
    _destination = _pointB;
    _offset = _pointBOffset;
    _delay = _delayBeforeB;
    _startTime = EngineTime() + _delay;
}

void ABMover::SetDestinationA() {
    _aDest = true;
    _bDest = false;
    if (scene::Transform* b = _pointB.Get()) _startPos = b->Position();
    _destination = _pointA;
    _offset = _pointAOffset;
    _delay = _delayBeforeA;
    _startTime = EngineTime() + _delay;
}

void ABMover::DoB() {
    SetDestinationB();
    SetIsRunning(true);
    Register();
    Raise(OnStarted());
}

void ABMover::DoA() {
    SetDestinationA();
    SetIsRunning(true);
    Register();
    Raise(OnStarted());
}

void ABMover::OnSystemUpdate(float deltaTime) {
    // The choice of clock covers both the delay and the step of the towards types.
    const float dt = _ignoreTimeScale ? EngineDelta() : deltaTime;
    _delay -= dt;
    if (_delay > 0.0f) return;
    scene::Transform* obj = _objToMove.Get();
    scene::Transform* destination = _destination.Get();
    if (!obj || !destination)
        throw std::runtime_error("ABMover:: '" + Object().Path() +
                                 "' has no object to move or no destination");

    const bool towards = TweenExt::IsTowardsType(_tweenType);
    // For the towards types the duration field acts as a speed: at 3 and a frame of 0.02 the step
    // is 0.06 units.
    const float t =
        towards ? dt * _duration : TweenExt::Progress(EngineTime() - _startTime, _duration);
    const glm::vec3 from = towards ? obj->Position() : _startPos;
    const glm::vec3 to = destination->Position() + _offset;
    glm::vec3 next;
    // The curve turns progress into a share of the way, clamped so that an overshooting curve
    // cannot carry the object past either end.
    if (_tweenType == TweenType::CustomCurve)
        next = TweenExt::LerpUnclamped(from, to, std::clamp(_customCurve(t), 0.0f, 1.0f));
    else
        next = TweenExt::DoOperation(_tweenType, from, to, t);
    obj->SetPosition(next);

    // A curve ends by time, not by distance: one that touches 1 at t = 0.6 and dips back would
    // otherwise stop there, and one that ends below 1 would never finish.
    const bool done =
        _tweenType == TweenType::CustomCurve ? t >= 1.0f : DistanceSqr(next, to) <= _sqrTolerance;
    if (!done) {
        Raise(OnTween());
        return;
    }
    // This must come before ReachA and ReachB: with looping on they start the next run, which
    // closing the old one afterwards would cancel.
    SetIsRunning(false);
    Unregister();
    if (_aDest)
        ReachA();
    else if (_bDest)
        ReachB();
}

void ABMover::ReachA() {
    _currentState = ABState::AState;
    Raise(AReached());
    Raise(Complete());
    // Comes last so that listeners hear of the arrival before the start of the way back.
    if (_loop) DoB();
}

void ABMover::ReachB() {
    _currentState = ABState::BState;
    Raise(BReached());
    Raise(Complete());
    if (_loop) DoA();
}

// Does nothing at all, events included, when the object or the point is missing. With looping on,
// the jump also sets off the run to B through ReachA.
void ABMover::ForceA() {
    scene::Transform* obj = _objToMove.Get();
    scene::Transform* a = _pointA.Get();
    if (!obj || !a) return;
    obj->SetPosition(a->Position());
    ReachA();
}

void ABMover::ForceB() {
    scene::Transform* obj = _objToMove.Get();
    scene::Transform* b = _pointB.Get();
    if (!obj || !b) return;
    obj->SetPosition(b->Position());
    ReachB();
}

// Leaves the object where it is and the current state as it was. With both flags cleared, neither
// end counts as reached.
void ABMover::Stop() {
    SetIsRunning(false);
    _aDest = false;
    _bDest = false;
    Unregister();
}

void ABMover::OnEnable() {
    if (!_autoRun) return;
    // Puts the object at A first, so the automatic run has the whole way to B before it.
    ForceA();
    DoB();
}

// Retargets without registering. A run already heading there keeps its start position, delay and
// clock.
void ABMover::SetDirection(ABState state) {
    if (state == ABState::BState) {
        if (!(_bDest && IsRunning())) SetDestinationB();
    } else if (state == ABState::AState) {
        if (!(_aDest && IsRunning())) SetDestinationA();
    }
    _currentState = state;
}

bool ABMover::IsReachedPreviously(ABState state) const {
    if (state == ABState::AState) return _aDest && !IsRunning();
    if (state == ABState::BState) return _bDest && !IsRunning();
    return false;
}

void ABMover::ReadFields(scene::FieldReader& f) {
    f.Read("autoRun", _autoRun);
    f.Read("loop", _loop);
    f.Read("pointA", _pointA);
    f.Read("pointB", _pointB);
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("customCurve", _customCurve);
    f.Read("objToMove", _objToMove);
    f.Read("duration", _duration);
    f.Read("delayBeforeA", _delayBeforeA);
    f.Read("delayBeforeB", _delayBeforeB);
    f.Read("ignoreTimeScale", _ignoreTimeScale);
    // The squared tolerance follows the tolerance unless given itself.
    if (f.Read("tolerance", _tolerance)) _sqrTolerance = _tolerance * _tolerance;
    f.Read("sqrTolerance", _sqrTolerance);
    f.Read("pointAOffset", _pointAOffset);
    f.Read("pointBOffset", _pointBOffset);
    ReadState(f, "currentState", _currentState);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABMover, "ABMover")
