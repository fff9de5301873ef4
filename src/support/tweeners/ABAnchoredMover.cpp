/*
 * Slides a rectangle's anchored position to the point of a state. Starting a run fixes the delay,
 * both end points and the start time, then each update counts the delay down, steps the position
 * and ends the run through Arrive once it is close enough. Forcing writes the position at once and
 * goes straight to Reach.
 */
#include "support/tweeners/ABAnchoredMover.h"

#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/tweeners/TweenExt.h"

namespace lotmerge::Tweening {

void ABAnchoredMover::SetDestination(ABState state) {
    const bool toA = state == ABState::AState;
    _delay = toA ? _delayBeforeA : _delayBeforeB;
    // The start time already includes the delay: a run set at 10 s with a 0.5 s delay counts its
    // elapsed time from 10.5 s.
    _startTime = EngineTime() + _delay;
    _destination = glm::vec2(toA ? _initialA : _destinationB);
    _startPos = glm::vec2(toA ? _destinationB : _initialA);
    SetDestinationFlags(state);
}

void ABAnchoredMover::Run(ABState state) {
    SetIsRunning(true);
    SetDestination(state);
    Register();
}

void ABAnchoredMover::OnSystemUpdate(float deltaTime) {
    _delay -= deltaTime;
    if (_delay > 0.0f) return;
    ITweenRect* rect = _objToMove.Get();
    if (!rect)
        throw std::runtime_error("ABAnchoredMover:: '" + Object().Path() + "' has no rectangle");
    const bool towards = TweenExt::IsTowardsType(_tweenType);
    const float t =
        TweenExt::FrameTime(towards, _movementSpeed, deltaTime, EngineTime() - _startTime);
    // Towards types step on from where the rectangle is now; the others measure the whole way from
    // the opposite point.
    const glm::vec2 from = towards ? rect->AnchoredPosition() : _startPos;
    const glm::vec2 next = TweenExt::DoOperation(_tweenType, from, _destination, t);
    rect->SetAnchoredPosition(next);
    // Both sides are squared, so a tolerance of 3 units compares against 9; with 0 the step must
    // land exactly on the goal.
    if (TweenExt::DistanceSqr(next, _destination) <= _sqrTolerance) Arrive();
}

void ABAnchoredMover::Force(ABState state) {
    ITweenRect* rect = _objToMove.Get();
    if (!rect) return;
    rect->SetAnchoredPosition(glm::vec2(state == ABState::AState ? _initialA : _destinationB));
    Reach(state);
}

void ABAnchoredMover::ReadFields(scene::FieldReader& f) {
    f.Read("initialA", _initialA);
    f.Read("destinationB", _destinationB);
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("objToMove", _objToMove);
    f.Read("movementSpeed", _movementSpeed);
    ReadTolerance(f, _tolerance, _sqrTolerance);
    f.Read("delayBeforeA", _delayBeforeA);
    f.Read("delayBeforeB", _delayBeforeB);
    ReadCurrentState(f);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABAnchoredMover, "ABAnchoredMover")
