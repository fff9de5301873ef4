/*
 * Fades a set of sprites between opacity 0 (state A) and 1 (state B). DoA and DoB set the
 * endpoints and start time and then register for updates; each update shows the opacity for the
 * elapsed time and raises OnTween until progress reaches 1. ForceA and ForceB skip the fade and
 * show the end value at once.
 */
#include "support/tweeners/ABAlphaSpriteTweener.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "support/tweeners/TweenExt.h"

namespace lotmerge::Tweening {

void ABAlphaSpriteTweener::SetDestA() {
    _from = 1.0f;
    _to = 0.0f;
    _duration = _durationToA;
}

void ABAlphaSpriteTweener::SetDestB() {
    _from = 0.0f;
    _to = 1.0f;
    _duration = _durationToB;
}

void ABAlphaSpriteTweener::DoA() {
    _startTime = Clock();
    SetDestA();
    _currentState = ABState::BState;  // the state being left
    Register();
}

void ABAlphaSpriteTweener::DoB() {
    _startTime = Clock();
    SetDestB();
    _currentState = ABState::AState;
    Register();
}

float ABAlphaSpriteTweener::OpacityAt(float p) const {
    // The curve is read at the interpolated opacity, not at p: a quarter of the way to A it is
    // read at 1 + (0 - 1) * 0.25 = 0.75.
    if (_tweenType == TweenType::CustomCurve) return _customCurve(_from + (_to - _from) * p);
    return TweenExt::DoOperation(_tweenType, _from, _to, p);
}

void ABAlphaSpriteTweener::Show(float opacity) {
    for (const auto& ref : _sprites)
        if (ITweenGraphic* sprite = ref.Get()) {
            // Reads the colour back first so that only alpha changes and the tint survives.
            glm::vec4 c = sprite->Color();
            c.a = opacity;
            sprite->SetColor(c);
        }
}

void ABAlphaSpriteTweener::OnSystemUpdate(float /*deltaTime*/) {
    const float p = std::clamp(TweenExt::Progress(Clock() - _startTime, _duration), 0.0f, 1.0f);
    Show(OpacityAt(p));
    Raise(OnTween());
    if (p < 1.0f) return;
    // Stopping comes before Reach, so that a tween started in response is not cancelled here.
    Stop();
    // The state is the one being left.
    Reach(_currentState == ABState::AState ? ABState::BState : ABState::AState);
}

void ABAlphaSpriteTweener::ForceA() {
    Stop();
    // With no fade to follow, this holds the state arrived at, unlike in DoA.
    _currentState = ABState::AState;
    SetDestA();
    // Needs the endpoints from SetDestA; a custom curve is read at 0 here, so its value there
    // decides the opacity.
    Show(OpacityAt(1.0f));
}

void ABAlphaSpriteTweener::ForceB() {
    Stop();
    _currentState = ABState::BState;
    SetDestB();
    Show(OpacityAt(1.0f));
}

void ABAlphaSpriteTweener::ReadFields(scene::FieldReader& f) {
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("customCurve", _customCurve);
    f.Read("ignoreUpdateTimeScale", _ignoreUpdateTimeScale);
    f.Read("durationToA", _durationToA);
    f.Read("durationToB", _durationToB);
    f.Read("sprites", _sprites);
    ReadCurrentState(f);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABAlphaSpriteTweener, "ABAlphaSpriteTweener")
