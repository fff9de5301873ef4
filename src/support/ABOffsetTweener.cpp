/*
 * Slides a rectangle's two offsets in a straight line from where they are to one of two layouts, A
 * or B, over a fixed duration. DoA and DoB store the goal and the present offsets through SetDest,
 * then note the time and register. OnSystemUpdate blends by elapsed time and finishes with the
 * exact goal, the event and Stop.
 */
#include "support/ABOffsetTweener.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/TweenExt.h"

namespace lotmerge::Tweening {

// The right and bottom distances are given as insets and negated to become the maximum offset:
// (10, 20) gives (-10, -20). The start is read from the rectangle itself, so a run begun in the
// middle of another continues from there without a jump.
void ABOffsetTweener::SetDest(glm::vec2 leftTop, glm::vec2 rightBottom) {
    _offsetMinDest = leftTop;
    _offsetMaxDest = -rightBottom;
    if (ITweenRect* rect = _objToTween.Get()) {
        _startOffsetMin = rect->OffsetMin();
        _startOffsetMax = rect->OffsetMax();
    }
}

void ABOffsetTweener::DoA() {
    SetDest(_aLeftTop, _aRightBottom);
    _nextState = ABState::AState;
    // Taken afresh for each run, so turning back halfway still takes the full duration.
    _tweenStartTime = EngineTime();
    Register();
}

void ABOffsetTweener::DoB() {
    SetDest(_bLeftTop, _bRightBottom);
    _nextState = ABState::BState;
    _tweenStartTime = EngineTime();
    Register();
}

void ABOffsetTweener::OnSystemUpdate(float /*deltaTime*/) {
    ITweenRect* rect = _objToTween.Get();
    if (!rect)
        throw std::runtime_error("ABOffsetTweener:: '" + Object().Path() + "' has no rectangle");
    const float p = TweenExt::Progress(EngineTime() - _tweenStartTime, _tweenDuration);
    if (p >= 1.0f) {
        // Exactly on the goal at the end.
        rect->SetOffsetMin(_offsetMinDest);
        rect->SetOffsetMax(_offsetMaxDest);
        Raise(_nextState == ABState::AState ? AReached() : BReached());
        Stop();
        return;
    }
    const float s = std::clamp(p, 0.0f, 1.0f);
    // Both corners use the same share: from 0 to 40 at a quarter of the time, an offset stands at
    // 10. Starting from saved offsets keeps the pace even, as blending from the present ones would
    // not.
    rect->SetOffsetMin(_startOffsetMin + (_offsetMinDest - _startOffsetMin) * s);
    rect->SetOffsetMax(_startOffsetMax + (_offsetMaxDest - _startOffsetMax) * s);
}

// Jumps to A and ends any run in progress. Unlike a run that arrives, it raises no event here.
void ABOffsetTweener::ForceA() {
    SetDest(_aLeftTop, _aRightBottom);
    _nextState = ABState::AState;
    if (ITweenRect* rect = _objToTween.Get()) {
        rect->SetOffsetMin(_offsetMinDest);
        rect->SetOffsetMax(_offsetMaxDest);
    }
    Stop();
}

void ABOffsetTweener::ForceB() {
    SetDest(_bLeftTop, _bRightBottom);
    _nextState = ABState::BState;
    if (ITweenRect* rect = _objToTween.Get()) {
        rect->SetOffsetMin(_offsetMinDest);
        rect->SetOffsetMax(_offsetMaxDest);
    }
    Stop();
}

void ABOffsetTweener::ReadFields(scene::FieldReader& f) {
    f.Read("objToTween", _objToTween);
    f.Read("tweenDuration", _tweenDuration);
    f.Read("ALeftTop", _aLeftTop);
    f.Read("ARightBottom", _aRightBottom);
    f.Read("BLeftTop", _bLeftTop);
    f.Read("BRightBottom", _bRightBottom);
    ReadState(f, "currentState", _currentState);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABOffsetTweener, "ABOffsetTweener")
