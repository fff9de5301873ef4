/*
 * Moves a transform's world position to a point plus an offset, optionally along a curve. A run
 * keeps a reference to its destination and reads its position on each update, so a moving
 * destination is followed. Updates wait out the delay, step the object and raise OnTween until
 * done; Arrive then leads to Reach, which raises Complete and, when looping, starts the opposite
 * run.
 */
#include "support/tweeners/ABMover.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/tweeners/TweenExt.h"

namespace lotmerge::Tweening {

void ABMover::SetDestination(ABState state) {
    const bool toA = state == ABState::AState;
    SetDestinationFlags(state);
    // The start is copied once, unlike the destination, and leaves out the start point's offset.
    // If that point is missing, the previous start stays.
    if (scene::Transform* from = (toA ? _pointB : _pointA).Get()) _startPos = from->Position();
    _destination = toA ? _pointA : _pointB;
    _offset = toA ? _pointAOffset : _pointBOffset;
    _delay = toA ? _delayBeforeA : _delayBeforeB;
    _startTime = EngineTime() + _delay;
}

void ABMover::Run(ABState state) {
    SetDestination(state);
    SetIsRunning(true);
    Register();
    // Raised last, so a listener that stops the mover does so after registration and the stop
    // holds.
    Raise(OnStarted());
}

void ABMover::OnSystemUpdate(float deltaTime) {
    const float dt = _ignoreTimeScale ? EngineDelta() : deltaTime;
    _delay -= dt;
    if (_delay > 0.0f) return;
    scene::Transform* obj = _objToMove.Get();
    scene::Transform* destination = _destination.Get();
    if (!obj || !destination)
        throw std::runtime_error("ABMover:: '" + Object().Path() +
                                 "' has no object to move or no destination");

    const bool towards = TweenExt::IsTowardsType(_tweenType);
    const float t = TweenExt::FrameTime(towards, _duration, dt, EngineTime() - _startTime);
    const glm::vec3 from = towards ? obj->Position() : _startPos;
    const glm::vec3 to = destination->Position() + _offset;
    glm::vec3 next;
    // The curve's output is limited to 0..1, so a curve value of 1.2 puts the object at the
    // destination and not beyond it.
    if (_tweenType == TweenType::CustomCurve)
        next = TweenExt::LerpUnclamped(from, to, std::clamp(_customCurve(t), 0.0f, 1.0f));
    else
        next = TweenExt::DoOperation(_tweenType, from, to, t);
    obj->SetPosition(next);

    // A curve may touch the destination early or end away from it, so its run is finished by time.
    // The other types finish by squared distance: a tolerance of 0.5 compares as 0.25.
    const bool done = _tweenType == TweenType::CustomCurve
                          ? t >= 1.0f
                          : TweenExt::DistanceSqr(next, to) <= _sqrTolerance;
    if (done)
        Arrive();
    else
        Raise(OnTween());
}

// On arrival the mover has already left the loop, so the opposite run started here registers
// afresh. Force also comes through here, so forcing a looping mover sets it off to the other end.
void ABMover::Reach(ABState state) {
    ABDestinationMover::Reach(state);
    Raise(Complete());
    if (!_loop) return;
    if (state == ABState::AState)
        DoB();
    else
        DoA();
}

void ABMover::Force(ABState state) {
    scene::Transform* obj = _objToMove.Get();
    scene::Transform* point = (state == ABState::AState ? _pointA : _pointB).Get();
    // Without the object or the point nothing happens: no move, no Reach and no Complete.
    if (!obj || !point) return;
    obj->SetPosition(point->Position());
    Reach(state);
}

void ABMover::OnEnable() {
    if (!_autoRun) return;
    // Places the object at A first, so the run to B sets off from there.
    ForceA();
    DoB();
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
    ReadTolerance(f, _tolerance, _sqrTolerance);
    f.Read("pointAOffset", _pointAOffset);
    f.Read("pointBOffset", _pointBOffset);
    ReadCurrentState(f);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABMover, "ABMover")
