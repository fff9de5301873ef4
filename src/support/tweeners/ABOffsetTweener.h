#pragma once
// Moves a user-interface rectangle's edges between two sets of offsets over a fixed time. A
// pair is (left, top) and (right, bottom) inset from the anchors; the upper offset is stored
// negated, as rectangles keep it.

#include <glm/vec2.hpp>

#include "platform/scene/Ref.h"
#include "support/tweeners/ABTweener.h"
#include "support/tweeners/ITweenRect.h"

namespace lotmerge::Tweening {

class ABOffsetTweener : public ABStateTweener {
public:
    void Stop() override { Unregister(); }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnDisable() override { Stop(); }

private:
    void SetDest(glm::vec2 leftTop, glm::vec2 rightBottom);
    // SetDest with the pair of `state`, which becomes the next state.
    void SetDestOf(ABState state);
    void Run(ABState state) override;
    // Straight to the goal; no channel.
    void Force(ABState state) override;
    void ShowGoal();

    scene::Ref<ITweenRect> _objToTween;
    float _tweenDuration = 1.0f;  // [Units: s]
    glm::vec2 _aLeftTop{0.0f}, _aRightBottom{0.0f}, _bLeftTop{0.0f}, _bRightBottom{0.0f};

    double _tweenStartTime = 0.0;
    glm::vec2 _startOffsetMin{0.0f}, _startOffsetMax{0.0f};
    glm::vec2 _offsetMinDest{0.0f}, _offsetMaxDest{0.0f};
    ABState _nextState = ABState::AState;
};

}  // namespace lotmerge::Tweening
