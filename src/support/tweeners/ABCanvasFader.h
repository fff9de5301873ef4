#pragma once
// Fades a canvas group between two opacities (A hidden, B shown by default), switching an
// object on or off, touch interactivity and touch blocking at the states. With the defaults a
// fade runs at one opacity unit per second, the group blocks touches while heading to B and
// lets them through while heading to A.

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "support/tweeners/ABTweener.h"
#include "support/tweeners/ITweenCanvasGroup.h"

namespace lotmerge::Tweening {

class ABCanvasFader : public ABTweener {
public:
    void DoA() override;
    void DoB() override;
    // The switches of the state, without changing CurrentState or raising.
    void ForceA() override { Force(ABState::AState); }
    void ForceB() override { Force(ABState::BState); }
    void Stop() override;

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnDisable() override { Stop(); }
    // The switches of the state come first.
    void Reach(ABState state) override;

private:
    ITweenCanvasGroup* GroupOrLog() const;
    void SwitchesAtA();
    void SwitchesAtB();
    void Switches(ABState state);
    void Force(ABState state);

    float _aState = 0.0f;  // [Units: opacity 0..1]
    bool _enableObjectOnA = false, _disableObjectOnA = false;
    bool _enableInteractivityOnA = false, _disableInteractivityOnA = false;
    bool _blockStateA = false;
    float _delayBeforeA = 0.0f;  // [Units: s]
    float _bState = 1.0f;        // [Units: opacity 0..1]
    bool _enableObjectOnB = false, _disableObjectOnB = false;
    bool _enableInteractivityOnB = false, _disableInteractivityOnB = false;
    bool _blockStateB = true;
    float _delayBeforeB = 0.0f;  // [Units: s]
    TweenType _tweenType = TweenType::MoveTowards;
    float _durationSpeedToA = 1.0f;  // [Units: opacity/s with MoveTowards, else s]
    float _durationSpeedToB = 1.0f;  // [Units: opacity/s with MoveTowards, else s]
    float _tolerance = 0.0f;         // [Units: opacity] arrival
    bool _ignoreUpdateTimeScale = true;
    scene::Ref<scene::SceneObject> _cgObject;
    scene::Ref<ITweenCanvasGroup> _cg;

    double _startTime = 0.0;
    float _destAlpha = 0.0f;
    float _durationSpeed = 1.0f;
    ABState _nextState = ABState::AState;
    float _delay = 0.0f;
};

}  // namespace lotmerge::Tweening
