/*
 * Fades a canvas group to the opacity of a state and applies that state's switches. DoA and DoB
 * prepare the group, store the goal, speed and delay, and register for updates; each update moves
 * the opacity until it is within the tolerance, then unregisters and calls Reach. Reach applies
 * the switches again before the base class takes over, while Force jumps to the opacity and
 * applies the switches without going through Reach.
 */
#include "support/tweeners/ABCanvasFader.h"

#include <cmath>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/tweeners/TweenExt.h"

namespace lotmerge::Tweening {

ITweenCanvasGroup* ABCanvasFader::GroupOrLog() const {
    ITweenCanvasGroup* group = _cg.Get();
    if (!group) log::Error("ABCanvasFader:: No canvas group to fade on '{}'", Object().Path());
    return group;
}

// Without a group this logs and returns before touching anything, so a fade already running
// carries on. The object is enabled at the start so that the fade can be seen; disabling it is
// left to SwitchesAtA, at the end.
void ABCanvasFader::DoA() {
    ITweenCanvasGroup* g = GroupOrLog();
    if (!g) return;
    if (_enableObjectOnA && _cgObject) _cgObject->SetActive(true);
    if (_enableInteractivityOnA) g->SetInteractable(true);
    // Applied after the enabling line, so with both flags set the group is not interactable during
    // the fade.
    if (_disableInteractivityOnA) g->SetInteractable(false);
    g->SetBlocksRaycasts(_blockStateA);
    g->SetAlpha(_bState);  // the fade starts from B's value
    _delay = _delayBeforeA;
    _durationSpeed = _durationSpeedToA;
    _startTime = EngineTime() + _delay;
    _nextState = ABState::AState;
    _destAlpha = _aState;
    Register();
}

void ABCanvasFader::DoB() {
    ITweenCanvasGroup* g = GroupOrLog();
    if (!g) return;
    if (_enableObjectOnB && _cgObject) _cgObject->SetActive(true);
    if (_enableInteractivityOnB) g->SetInteractable(true);
    if (_disableInteractivityOnB) g->SetInteractable(false);
    g->SetBlocksRaycasts(_blockStateB);
    g->SetAlpha(_aState);
    _delay = _delayBeforeB;
    _durationSpeed = _durationSpeedToB;
    _startTime = EngineTime() + _delay;
    _nextState = ABState::BState;
    _destAlpha = _bState;
    Register();
}

void ABCanvasFader::OnSystemUpdate(float deltaTime) {
    const float dt = _ignoreUpdateTimeScale ? EngineDelta() : deltaTime;
    _delay -= dt;
    if (_delay > 0.0f) return;
    // Lerp passes the elapsed share of the duration, the other types a step: a speed of 2 with a
    // frame of 0.1 s gives 0.2 opacity.
    const float t = _tweenType == TweenType::Lerp
                        ? TweenExt::Progress(EngineTime() - _startTime, _durationSpeed)
                        : _durationSpeed * dt;
    ITweenCanvasGroup* g = _cg.Get();
    if (!g)
        throw std::runtime_error("ABCanvasFader:: The canvas group of '" + Object().Path() +
                                 "' is gone");
    // Starts from the group's present opacity, so an outside change to it during the fade shifts
    // the next step.
    const float alpha = TweenExt::DoOperation(_tweenType, g->Alpha(), _destAlpha, t);
    g->SetAlpha(alpha);
    if (std::abs(alpha - _destAlpha) <= _tolerance) {
        // Unregistering comes before Reach, so a new fade started from within Reach keeps its
        // registration.
        Unregister();
        Reach(_nextState);
    }
}

// With both object flags set the object ends inactive, and with both interactivity flags set the
// group ends interactable, because the later call wins. A missing object or group skips its own
// switches without an error.
void ABCanvasFader::SwitchesAtA() {
    if (_enableObjectOnA && _cgObject) _cgObject->SetActive(true);
    if (_disableObjectOnA && _cgObject) _cgObject->SetActive(false);
    if (ITweenCanvasGroup* g = _cg.Get()) {
        if (_disableInteractivityOnA) g->SetInteractable(false);
        if (_enableInteractivityOnA) g->SetInteractable(true);
    }
}

// Here disabling comes last for interactivity too, so with both flags set the group ends not
// interactable, unlike at A.
void ABCanvasFader::SwitchesAtB() {
    if (_enableObjectOnB && _cgObject) _cgObject->SetActive(true);
    if (ITweenCanvasGroup* g = _cg.Get())
        if (_enableInteractivityOnB) g->SetInteractable(true);
    if (_disableObjectOnB && _cgObject) _cgObject->SetActive(false);
    if (ITweenCanvasGroup* g = _cg.Get())
        if (_disableInteractivityOnB) g->SetInteractable(false);
}

void ABCanvasFader::Switches(ABState state) {
    if (state == ABState::AState)
        SwitchesAtA();
    else
        SwitchesAtB();
}

void ABCanvasFader::Reach(ABState state) {
    Switches(state);
    ABTweener::Reach(state);
}

void ABCanvasFader::Force(ABState state) {
    // Stopped first, so that no later update of a running fade overwrites the forced opacity. This
    // holds even when the group is missing and nothing else happens.
    Stop();
    ITweenCanvasGroup* g = GroupOrLog();
    if (!g) return;
    g->SetAlpha(state == ABState::AState ? _aState : _bState);
    Switches(state);
}

void ABCanvasFader::Stop() {
    Unregister();
}

void ABCanvasFader::ReadFields(scene::FieldReader& f) {
    f.Read("aState", _aState);
    f.Read("enableObjectOnA", _enableObjectOnA);
    f.Read("disableObjectOnA", _disableObjectOnA);
    f.Read("enableInteractivityOnA", _enableInteractivityOnA);
    f.Read("disableInteractivityOnA", _disableInteractivityOnA);
    f.Read("blockStateA", _blockStateA);
    f.Read("delayBeforeA", _delayBeforeA);
    f.Read("bState", _bState);
    f.Read("enableObjectOnB", _enableObjectOnB);
    f.Read("disableObjectOnB", _disableObjectOnB);
    f.Read("enableInteractivityOnB", _enableInteractivityOnB);
    f.Read("disableInteractivityOnB", _disableInteractivityOnB);
    f.Read("blockStateB", _blockStateB);
    f.Read("delayBeforeB", _delayBeforeB);
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("durationSpeedToA", _durationSpeedToA);
    f.Read("durationSpeedToB", _durationSpeedToB);
    f.Read("tolerance", _tolerance);
    f.Read("ignoreUpdateTimeScale", _ignoreUpdateTimeScale);
    f.Read("cgObject", _cgObject);
    f.Read("cg", _cg);
    ReadCurrentState(f);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABCanvasFader, "ABCanvasFader")
