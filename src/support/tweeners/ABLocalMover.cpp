/*
 * Moves a transform's local position between two points, once or back and forth. Setting a
 * destination draws a speed and copies both points, so moving a point later does not affect the
 * leg under way. Each update steps the object and raises OnTween until it arrives; then the run
 * ends through Arrive or, when looping, reports the end reached and sets the opposite one.
 */
#include "support/tweeners/ABLocalMover.h"

#include <algorithm>
#include <stdexcept>

#include "platform/random/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/tweeners/TweenExt.h"

namespace lotmerge::Tweening {

// The current state changes here, at the start of the leg and not on arrival. If a point is
// missing, the start or destination keeps its previous value.
void ABLocalMover::SetDestination(ABState state) {
    const bool toA = state == ABState::AState;
    SetState(state);
    _movementSpeed = random::Range(_minMaxSpeed.x, _minMaxSpeed.y);
    if (scene::Transform* from = (toA ? _pointB : _pointA).Get()) _startPos = from->LocalPosition();
    if (scene::Transform* to = (toA ? _pointA : _pointB).Get()) _destination = to->LocalPosition();
    _startTime = EngineTime() + (toA ? _delayBeforeA : _delayBeforeB);
}

void ABLocalMover::SetState(ABState state) {
    SetDestinationFlags(state);
    _currentState = state;
}

void ABLocalMover::Run(ABState state) {
    // Checked before SetDestination, which overwrites the flags this test reads.
    if (IsReachedPreviously(state)) return;  // already resting there
    SetDestination(state);
    SetIsRunning(true);
    Raise(OnStarted());
    Register();
}

void ABLocalMover::OnEnable() {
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
    const glm::vec3 from = towards ? obj->LocalPosition() : _startPos;
    const glm::vec3 next = TweenExt::DoOperation(_tweenType, from, _destination, t);
    obj->SetLocalPosition(next);

    // The arriving frame raises no OnTween. Being exactly at the tolerance counts as arrived, so a
    // tolerance of 0 can still be met.
    if (TweenExt::DistanceSqr(next, _destination) > _sqrTolerance) {
        Raise(OnTween());
        return;
    }
    if (!_loop) {
        Arrive();
        return;
    }
    // Looping: still registered and running, off to the other end.
    const ABState reached = _aDest ? ABState::AState : ABState::BState;
    Reach(reached);
    // Follows Reach, so listeners hear of the end reached before the flags, state and speed change
    // for the next leg.
    SetDestination(reached == ABState::AState ? ABState::BState : ABState::AState);
}

void ABLocalMover::Reach(ABState state) {
    ABDestinationMover::Reach(state);
    Raise(Complete());
}

// SetDestination rereads the points first, so the object lands on the point's present position.
// Reach follows even without an object to move.
void ABLocalMover::Force(ABState state) {
    SetDestination(state);
    if (scene::Transform* obj = _objToMove.Get()) obj->SetLocalPosition(_destination);
    Reach(state);
}

void ABLocalMover::ReadFields(scene::FieldReader& f) {
    f.Read("pointA", _pointA);
    f.Read("pointB", _pointB);
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("objToMove", _objToMove);
    f.Read("minMaxSpeed", _minMaxSpeed);
    f.Read("delayBeforeA", _delayBeforeA);
    f.Read("delayBeforeB", _delayBeforeB);
    ReadTolerance(f, _tolerance, _sqrTolerance);
    f.Read("loop", _loop);
    f.Read("runSeparately", _runSeparately);
    ReadCurrentState(f);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABLocalMover, "ABLocalMover")
