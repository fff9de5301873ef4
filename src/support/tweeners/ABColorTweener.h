#pragma once
// Moves a graphic's colour between two colours (r, g, b, a). MoveTowards steps each channel by
// the duration-speed per second; Lerp goes from the present colour with the elapsed share of
// the duration each frame, landing on the goal when the duration is over.

#include <glm/vec4.hpp>

#include "platform/scene/Ref.h"
#include "support/tweeners/ABTweener.h"
#include "support/tweeners/ITweenGraphic.h"

namespace lotmerge::Tweening {

class ABColorTweener : public ABStateTweener {
public:
    void Stop() override { Unregister(); }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnDisable() override { Stop(); }

private:
    glm::vec4 ColorOf(ABState state) const { return state == ABState::AState ? _aColor : _bColor; }
    void Run(ABState state) override;
    // Raises the state's channel without changing CurrentState.
    void Force(ABState state) override;

    glm::vec4 _aColor{1.0f}, _bColor{1.0f};
    scene::Ref<ITweenGraphic> _graphicToTween;
    TweenType _tweenType = TweenType::MoveTowards;
    float _durationSpeed = 1.0f;  // [Units: channel/s with MoveTowards, else s]

    ABState _nextState = ABState::AState;
    glm::vec4 _destColor{1.0f};
    double _startTime = 0.0;
};

}  // namespace lotmerge::Tweening
