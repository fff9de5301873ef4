/*
 * Fades a graphic between two colours. DoA and DoB note the goal colour and the state to take on
 * arrival, then register; OnSystemUpdate recolours the graphic until it matches the goal, stores
 * the state and raises the event. ForceA and ForceB set the colour at once instead.
 */
#include "support/ABColorTweener.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/TweenExt.h"

namespace lotmerge::Tweening {

void ABColorTweener::DoA() {
    _startTime = EngineTime();
    _nextState = ABState::AState;
    _destColor = _aColor;
    Register();
}

void ABColorTweener::DoB() {
    _startTime = EngineTime();
    _nextState = ABState::BState;
    _destColor = _bColor;
    Register();
}

void ABColorTweener::OnSystemUpdate(float deltaTime) {
    ITweenGraphic* graphic = _graphicToTween.Get();
    if (!graphic)
        throw std::runtime_error("ABColorTweener:: '" + Object().Path() + "' has no graphic");
    // Lerp reads the field as a duration and passes a share of it; other types read it as a speed
    // and pass a step for this frame.
    const float t = _tweenType == TweenType::Lerp
                        ? TweenExt::Progress(EngineTime() - _startTime, _durationSpeed)
                        : _durationSpeed * deltaTime;
    // The blend starts from the graphic's present colour, not from one saved at the start, so a
    // new goal in mid-fade carries on without a jump.
    const glm::vec4 colour = TweenExt::DoOperation(_tweenType, graphic->Color(), _destColor, t);
    graphic->SetColor(colour);
    const glm::vec4 d = colour - _destColor;
    // This is a squared distance over all four channels, alpha included: 1e-10 means within about
    // 0.00001 of the goal.
    if (glm::dot(d, d) >= 1e-10f) return;
    if (_nextState == ABState::AState) {
        _currentState = ABState::AState;
        Raise(AReached());
    } else {
        _currentState = ABState::BState;
        Raise(BReached());
    }
    Unregister();
}

// Stops any run first, then colours. With no graphic the event is still raised, whereas an update
// would throw.
void ABColorTweener::ForceA() {
    Stop();
    if (ITweenGraphic* graphic = _graphicToTween.Get()) graphic->SetColor(_aColor);
    Raise(AReached());
}

void ABColorTweener::ForceB() {
    Stop();
    if (ITweenGraphic* graphic = _graphicToTween.Get()) graphic->SetColor(_bColor);
    Raise(BReached());
}

void ABColorTweener::ReadFields(scene::FieldReader& f) {
    f.Read("aColor", _aColor);
    f.Read("bColor", _bColor);
    f.Read("graphicToTween", _graphicToTween);
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("durationSpeed", _durationSpeed);
    ReadState(f, "currentState", _currentState);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABColorTweener, "ABColorTweener")
