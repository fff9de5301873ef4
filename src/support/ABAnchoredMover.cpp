/*
 * Moves a rectangle's anchored position between two fixed points, A and B. DoA and DoB pick the
 * goal, start its delay and register; OnSystemUpdate then waits out the delay, moves the rectangle
 * and, once within tolerance, unregisters and reports through ReachA or ReachB. The two
 * destination flags carry the choice of end from the start of a run to its arrival.
 */
#include "support/ABAnchoredMover.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/TweenExt.h"

namespace lotmerge::Tweening {

void ABAnchoredMover::SetDestinationA() {
    _delay = _delayBeforeA;
    _startTime = EngineTime() + _delay;
    _destination = glm::vec2(_initialA);
    // The start is the opposite end, not where the rectangle stands, so a time-based run sets off
    // from B wherever the rectangle was.
    _startPos = glm::vec2(_destinationB);
    _aDest = true;
    _bDest = false;
}

void ABAnchoredMover::SetDestinationToB() {
    _delay = _delayBeforeB;
    _startTime = EngineTime() + _delay;
    _destination = glm::vec2(_destinationB);
    _startPos = glm::vec2(_initialA);
    _aDest = false;
    _bDest = true;
}

void ABAnchoredMover::DoA() {
    SetIsRunning(true);
    SetDestinationA();
    Register();
}

void ABAnchoredMover::DoB() {
    SetIsRunning(true);
    SetDestinationToB();
    Register();
}

void ABAnchoredMover::OnSystemUpdate(float deltaTime) {
    _delay -= deltaTime;
    if (_delay > 0.0f) return;
    ITweenRect* rect = _objToMove.Get();
    if (!rect)
        throw std::runtime_error("ABAnchoredMover:: '" + Object().Path() + "' has no rectangle");
    const bool towards = TweenExt::IsTowardsType(_tweenType);
    // The same field is a speed for the towards types and a duration for the others: at 100 and a
    // frame of 0.02 the towards step is 2 units.
    const float t = towards ? _movementSpeed * deltaTime
                            : TweenExt::Progress(EngineTime() - _startTime, _movementSpeed);
    const glm::vec2 from = towards ? rect->AnchoredPosition() : _startPos;
    const glm::vec2 next = TweenExt::DoOperation(_tweenType, from, _destination, t);
    rect->SetAnchoredPosition(next);
    const glm::vec2 d = next - _destination;
    // Both sides are squared, which spares a root. At tolerance 0 the run ends on exact arrival.
    if (glm::dot(d, d) > _sqrTolerance) return;
    // The run is closed before the event goes out, so a handler that calls DoA or DoB keeps the
    // new run it started.
    SetIsRunning(false);
    Unregister();
    if (_aDest)
        ReachA();
    else if (_bDest)
        ReachB();
}

void ABAnchoredMover::ReachA() {
    _currentState = ABState::AState;
    Raise(AReached());
}

void ABAnchoredMover::ReachB() {
    _currentState = ABState::BState;
    Raise(BReached());
}

void ABAnchoredMover::ForceA() {
    ITweenRect* rect = _objToMove.Get();
    if (!rect) return;
    rect->SetAnchoredPosition(glm::vec2(_initialA));
    ReachA();
}

void ABAnchoredMover::ForceB() {
    ITweenRect* rect = _objToMove.Get();
    if (!rect) return;
    rect->SetAnchoredPosition(glm::vec2(_destinationB));
    ReachB();
}

void ABAnchoredMover::Stop() {
    SetIsRunning(false);
    _aDest = false;
    _bDest = false;
    Unregister();
}

void ABAnchoredMover::ReadFields(scene::FieldReader& f) {
    f.Read("initialA", _initialA);
    f.Read("destinationB", _destinationB);
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("objToMove", _objToMove);
    f.Read("movementSpeed", _movementSpeed);
    if (f.Read("tolerance", _tolerance)) _sqrTolerance = _tolerance * _tolerance;
    // Read after the tolerance so that a value given here wins over the derived square.
    f.Read("sqrTolerance", _sqrTolerance);
    f.Read("delayBeforeA", _delayBeforeA);
    f.Read("delayBeforeB", _delayBeforeB);
    ReadState(f, "currentState", _currentState);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABAnchoredMover, "ABAnchoredMover")
