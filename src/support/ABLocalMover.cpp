/*
 * Moves a transform between the local positions of two points, once or back and forth. A run
 * copies both positions and draws its speed when its destination is set, so points that move later
 * do not affect it until the next leg. OnSystemUpdate advances the object, raises the tween event
 * while it is short of the goal, and on arrival either turns round or ends the run. The
 * destination flags outlive a finished run: a set flag on a mover that is not running means it
 * rests at that end, which DoA, DoB and IsReachedPreviously rely on.
 */
#include "support/ABLocalMover.h"

#include <algorithm>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/random/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/TweenExt.h"

namespace lotmerge::Tweening {

// Takes state A at once, before the object arrives. A missing point leaves the earlier start or
// destination in place.
void ABLocalMover::SetDestinationA() {
    _aDest = true;
    _bDest = false;
    _currentState = ABState::AState;
    _movementSpeed = random::Range(_minMaxSpeed.x, _minMaxSpeed.y);
    if (scene::Transform* b = _pointB.Get()) _startPos = b->LocalPosition();
    if (scene::Transform* a = _pointA.Get()) _destination = a->LocalPosition();
    _startTime = EngineTime() + _delayBeforeA;
}

void ABLocalMover::SetDestinationB() {
    _aDest = false;
    _bDest = true;
    _currentState = ABState::BState;
    _movementSpeed = random::Range(_minMaxSpeed.x, _minMaxSpeed.y);
    if (scene::Transform* a = _pointA.Get()) _startPos = a->LocalPosition();
    if (scene::Transform* b = _pointB.Get()) _destination = b->LocalPosition();
    _startTime = EngineTime() + _delayBeforeB;
}

void ABLocalMover::DoA() {
    if (_aDest && !IsRunning()) return;  // already resting at A
    SetDestinationA();
    SetIsRunning(true);
    Raise(OnStarted());
    Register();
}

void ABLocalMover::DoB() {
    // Resting at B already, so no run and no events. Stop clears the flag, so after it DoB starts
    // a run again.
    if (_bDest && !IsRunning()) return;
    SetDestinationB();
    SetIsRunning(true);
    Raise(OnStarted());
    Register();
}

void ABLocalMover::OnEnable() {
    // A mover resting at B stays there, since DoB returns at once.
    if (_runSeparately) DoB();
}

void ABLocalMover::OnSystemUpdate(float deltaTime) {
    scene::Transform* obj = _objToMove.Get();
    if (!obj)
        throw std::runtime_error("ABLocalMover:: '" + Object().Path() + "' has nothing to move");
    const bool towards = TweenExt::IsTowardsType(_tweenType);
    // Delays hold back only the time-based types.
    const float t =
        towards
            ? _movementSpeed * deltaTime
            : std::clamp(TweenExt::Progress(EngineTime() - _startTime, _movementSpeed), 0.0f, 1.0f);
    // The towards types step on from where the object is; the others are worked out afresh from
    // the saved start. During a delay the elapsed time is negative, the clamp holds t at 0 and the
    // object is kept at that start.
    const glm::vec3 from = towards ? obj->LocalPosition() : _startPos;
    const glm::vec3 next = TweenExt::DoOperation(_tweenType, from, _destination, t);
    obj->SetLocalPosition(next);

    const glm::vec3 d = next - _destination;
    // Squared on both sides; with a tolerance of 0 the object must land exactly on the goal.
    if (glm::dot(d, d) > _sqrTolerance) {
        Raise(OnTween());
        return;
    }
    // A looping mover stays registered and running. The arrival is reported before the flags turn
    // to the other end, and the new leg draws a new speed and applies its own delay.
    if (_loop) {
        if (_aDest) {
            ReachA();
            SetDestinationB();
        } else {
            ReachB();
            SetDestinationA();
        }
        return;
    }
    // Ended before the events, so that a handler can start the next run without it being undone
    // here.
    SetIsRunning(false);
    Unregister();
    if (_aDest)
        ReachA();
    else if (_bDest)
        ReachB();
}

void ABLocalMover::ReachA() {
    _currentState = ABState::AState;
    Raise(AReached());
    Raise(Complete());
}

void ABLocalMover::ReachB() {
    _currentState = ABState::BState;
    Raise(BReached());
    Raise(Complete());
}

// Setting the destination first refreshes the position of A and leaves the A flag set. If the
// mover is not running, a following DoA therefore does nothing, while DoB runs.
void ABLocalMover::ForceA() {
    SetDestinationA();
    if (scene::Transform* obj = _objToMove.Get()) obj->SetLocalPosition(_destination);
    ReachA();
}

void ABLocalMover::ForceB() {
    SetDestinationB();
    if (scene::Transform* obj = _objToMove.Get()) obj->SetLocalPosition(_destination);
    ReachB();
}

void ABLocalMover::Stop() {
    SetIsRunning(false);
    _aDest = false;
    _bDest = false;
    Unregister();
}

// Turns the mover without registering it or raising events. A run already heading that way is left
// alone, since setting its destination again would restart its clock and redraw its speed.
void ABLocalMover::SetDirection(ABState state) {
    if (state == ABState::BState) {
        if (!(_bDest && IsRunning())) SetDestinationB();
    } else if (state == ABState::AState) {
        if (!(_aDest && IsRunning())) SetDestinationA();
    }
    _currentState = state;
}

// True when the mover rests at that end, whether by a finished run, a forced move or SetAState and
// SetBState. After Stop it is false for both ends.
bool ABLocalMover::IsReachedPreviously(ABState state) const {
    if (state == ABState::AState) return _aDest && !IsRunning();
    if (state == ABState::BState) return _bDest && !IsRunning();
    return false;
}

void ABLocalMover::SetAState() {
    _aDest = true;
    _bDest = false;
    _currentState = ABState::AState;
}

void ABLocalMover::SetBState() {
    _aDest = false;
    _bDest = true;
    _currentState = ABState::BState;
}

void ABLocalMover::ReadFields(scene::FieldReader& f) {
    f.Read("pointA", _pointA);
    f.Read("pointB", _pointB);
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("objToMove", _objToMove);
    f.Read("minMaxSpeed", _minMaxSpeed);
    f.Read("delayBeforeA", _delayBeforeA);
    f.Read("delayBeforeB", _delayBeforeB);
    if (f.Read("tolerance", _tolerance)) _sqrTolerance = _tolerance * _tolerance;
    f.Read("sqrTolerance", _sqrTolerance);
    f.Read("loop", _loop);
    f.Read("runSeparately", _runSeparately);
    ReadState(f, "currentState", _currentState);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABLocalMover, "ABLocalMover")
