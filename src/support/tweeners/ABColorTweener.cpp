/*
 * Changes a graphic's colour to that of a state. A run stores the goal and start time and
 * registers; each update moves the present colour towards the goal until they practically match,
 * then the run ends through Reach. Forcing stops the run and sets the colour directly.
 */
#include "support/tweeners/ABColorTweener.h"

#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/tweeners/TweenExt.h"

namespace lotmerge::Tweening {

void ABColorTweener::Run(ABState state) {
    _startTime = EngineTime();
    _nextState = state;
    _destColor = ColorOf(state);
    Register();
}

void ABColorTweener::OnSystemUpdate(float deltaTime) {
    ITweenGraphic* graphic = _graphicToTween.Get();
    if (!graphic)
        throw std::runtime_error("ABColorTweener:: '" + Object().Path() + "' has no graphic");
    // Other types than Lerp get a step: a speed of 2 with a frame of 0.05 s gives 0.1 per channel.
    const float t = _tweenType == TweenType::Lerp
                        ? TweenExt::Progress(EngineTime() - _startTime, _durationSpeed)
                        : _durationSpeed * deltaTime;
    const glm::vec4 colour = TweenExt::DoOperation(_tweenType, graphic->Color(), _destColor, t);
    graphic->SetColor(colour);
    // A squared distance of 1e-10 is a distance of 0.00001 across the four channels, which absorbs
    // rounding.
    if (TweenExt::DistanceSqr(colour, _destColor) >= 1e-10f) return;
    // Stopped before the channel, so a listener may start the next run.
    Unregister();
    Reach(_nextState);
}

// The channel is raised even when there is no graphic to colour.
void ABColorTweener::Force(ABState state) {
    Stop();
    if (ITweenGraphic* graphic = _graphicToTween.Get()) graphic->SetColor(ColorOf(state));
    RaiseReached(state);
}

void ABColorTweener::ReadFields(scene::FieldReader& f) {
    f.Read("aColor", _aColor);
    f.Read("bColor", _bColor);
    f.Read("graphicToTween", _graphicToTween);
    ReadTweenType(f, "tweenType", _tweenType);
    f.Read("durationSpeed", _durationSpeed);
    ReadCurrentState(f);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABColorTweener, "ABColorTweener")
