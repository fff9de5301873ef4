#pragma once
// Scales a transform between two local scales, once or looping (a number of times, or for
// ever). With MoveTowards the duration is a speed in scale units per second; otherwise it is
// seconds for the whole way. CustomCurve sets a uniform scale straight from the curve.

#include <glm/vec3.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "support/ABTweener.h"
#include "support/TweenCurve.h"

namespace lotmerge::Tweening {

class ABScaler : public ABTweener {
public:
    ABState CurrentState() const override { return _currentState; }
    void SetCurrentState(ABState state) override { _currentState = state; }
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    int LoopCount() const { return _loopCounter; }
    void SetLoopCount(int count) { _loopCounter = count; }
    bool Looping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }
    glm::vec3 ScaleA() const { return _scaleA; }
    // While heading for A the new scale becomes the goal, from the present scale.
    void SetScaleA(glm::vec3 scale);
    glm::vec3 ScaleB() const { return _scaleB; }
    void SetScaleB(glm::vec3 scale);
    // Moves the local scale towards `to` by at most `delta` (vector distance).
    void MoveTowardsDirectly(glm::vec3 to, float delta);

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnDisable() override { Stop(); }

private:
    double Clock() const { return _ignoreUpdateTimeScale ? EngineTime() : LoopTime(); }
    scene::Transform& Target() const;
    void SetGoalA();
    void SetGoalB();
    void ReachA();
    void ReachB();
    // One loop end passed: unregisters once the count is used up.
    void CountLoop();

    glm::vec3 _scaleA{0.0f}, _scaleB{0.0f};
    TweenType _tweenType = TweenType::MoveTowards;
    TweenCurve _customCurve = TweenCurve::Linear(0, 0, 1, 1);
    scene::Ref<scene::Transform> _objToScale;
    bool _loop = false;
    bool _infiniteLoop = false;
    int _loopCount = 0;
    float _durationToA = 0.0f, _durationToB = 0.0f;
    float _tolerance = 0.0f;
    float _sqrTolerance = 0.1f;
    float _delayBeforeA = 0.0f, _delayBeforeB = 0.0f;
    bool _ignoreUpdateTimeScale = true;

    ABState _currentState = ABState::AState;
    int _loopCounter = 0;
    double _startTime = 0.0;
    glm::vec3 _destScale{0.0f}, _startScale{0.0f};
    bool _aScale = false, _bScale = false;
    float _delayTimer = 0.0f;
    float _scaleDuration = 0.0f;
};

}  // namespace lotmerge::Tweening
