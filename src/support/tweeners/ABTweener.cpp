/*
 * Holds what the A/B tweeners share: the reading of their enum and tolerance fields, and the
 * arrival step.
 */
#include "support/tweeners/ABTweener.h"

namespace lotmerge::Tweening {

bool ABTweener::ReadTweenType(scene::FieldReader& f, std::string_view name, TweenType& out) {
    return f.ReadEnum(name, out,
                      {{"MoveTowards", TweenType::MoveTowards},
                       {"Lerp", TweenType::Lerp},
                       {"InOutBack", TweenType::InOutBack},
                       {"CustomCurve", TweenType::CustomCurve}});
}

bool ABTweener::ReadState(scene::FieldReader& f, std::string_view name, ABState& out) {
    return f.ReadEnum(name, out, {{"AState", ABState::AState}, {"BState", ABState::BState}});
}

void ABTweener::ReadTolerance(scene::FieldReader& f, float& tolerance, float& sqrTolerance) {
    // The order matters: a tolerance of 0.5 first sets the square to 0.25, then an authored
    // sqrTolerance replaces it.
    if (f.Read("tolerance", tolerance)) sqrTolerance = tolerance * tolerance;
    f.Read("sqrTolerance", sqrTolerance);
}

void ABTweener::Reach(ABState state) {
    // Set before the channel is raised, so a listener asking for the current state finds the one
    // reached.
    _currentState = state;
    RaiseReached(state);
}

}  // namespace lotmerge::Tweening
