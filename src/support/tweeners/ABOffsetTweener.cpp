/*
 * Slides a rectangle's two edge offsets from where they stand to an authored pair. Run records the
 * goal, the start offsets and the start time, then registers for updates; each update blends by
 * the share of time passed until the goal is set and the state's channel is raised. Force takes
 * its goal the same way but jumps to it and unregisters.
 */
#include "support/tweeners/ABOffsetTweener.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/tweeners/TweenExt.h"

namespace lotmerge::Tweening {

void ABOffsetTweener::SetDest(glm::vec2 leftTop, glm::vec2 rightBottom) {
    _offsetMinDest = leftTop;
    // An inset of (10, 20) from the right and bottom becomes an upper offset of (-10, -20).
    _offsetMaxDest = -rightBottom;
    // The start is the present offsets, not the other state's pair, so a run begun halfway carries
    // on from there without a jump.
    if (ITweenRect* rect = _objToTween.Get()) {
        _startOffsetMin = rect->OffsetMin();
        _startOffsetMax = rect->OffsetMax();
    }
}

void ABOffsetTweener::SetDestOf(ABState state) {
    if (state == ABState::AState)
        SetDest(_aLeftTop, _aRightBottom);
    else
        SetDest(_bLeftTop, _bRightBottom);
    _nextState = state;
}

void ABOffsetTweener::Run(ABState state) {
    SetDestOf(state);
    _tweenStartTime = EngineTime();
    Register();
}

void ABOffsetTweener::ShowGoal() {
    if (ITweenRect* rect = _objToTween.Get()) {
        rect->SetOffsetMin(_offsetMinDest);
        rect->SetOffsetMax(_offsetMaxDest);
    }
}

void ABOffsetTweener::OnSystemUpdate(float /*deltaTime*/) {
    ITweenRect* rect = _objToTween.Get();
    if (!rect)
        throw std::runtime_error("ABOffsetTweener:: '" + Object().Path() + "' has no rectangle");
    const float p = TweenExt::Progress(EngineTime() - _tweenStartTime, _tweenDuration);
    if (p >= 1.0f) {
        ShowGoal();  // exactly on the goal at the end
        // Stopped before the channel, so a listener may start the next run.
        Stop();
        RaiseReached(_nextState);
        return;
    }
    // p is below 1 here, so only the lower bound can take effect.
    const float s = std::clamp(p, 0.0f, 1.0f);
    rect->SetOffsetMin(_startOffsetMin + (_offsetMinDest - _startOffsetMin) * s);
    rect->SetOffsetMax(_startOffsetMax + (_offsetMaxDest - _startOffsetMax) * s);
}

void ABOffsetTweener::Force(ABState state) {
    SetDestOf(state);
    ShowGoal();
    Stop();
}

void ABOffsetTweener::ReadFields(scene::FieldReader& f) {
    f.Read("objToTween", _objToTween);
    f.Read("tweenDuration", _tweenDuration);
    f.Read("ALeftTop", _aLeftTop);
    f.Read("ARightBottom", _aRightBottom);
    f.Read("BLeftTop", _bLeftTop);
    f.Read("BRightBottom", _bRightBottom);
    ReadCurrentState(f);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABOffsetTweener, "ABOffsetTweener")
