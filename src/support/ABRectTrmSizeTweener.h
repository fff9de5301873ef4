#pragma once
// Resizes a user-interface rectangle (with its present anchors) between two sizes, once or a
// number of times back and forth. With MoveTowards the duration is a speed in canvas units per
// second; otherwise it is seconds for the whole way.

#include <glm/vec2.hpp>

#include "platform/scene/Ref.h"
#include "support/ABTweener.h"
#include "support/ITweenRect.h"

namespace lotmerge::Tweening {

class ABRectTrmSizeTweener : public ABTweener {
public:
    ABState CurrentState() const override { return _currentState; }
    void SetCurrentState(ABState state) override { _currentState = state; }
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    glm::vec2 SizeA() const { return _sizeA; }
    void SetSizeA(glm::vec2 size) { _sizeA = size; }
    glm::vec2 SizeB() const { return _sizeB; }
    void SetSizeB(glm::vec2 size) { _sizeB = size; }
    bool Looping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }
    int LoopCount() const { return _loopCounter; }
    void SetLoopCount(int count) { _loopCounter = count; }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnDisable() override { Stop(); }

private:
    void SetDestA();
    void SetDestB();
    void ReachA();
    void ReachB();
    void CountLoop();

    glm::vec2 _sizeA{0.0f}, _sizeB{0.0f};
    TweenType _tweenType = TweenType::MoveTowards;
    scene::Ref<ITweenRect> _objToResize;
    bool _loop = false;
    int _loopCount = 0;
    float _durationToA = 0.0f, _durationToB = 0.0f;
    float _tolerance = 0.0f;
    float _sqrTolerance = 0.1f;
    float _delayBeforeA = 0.0f, _delayBeforeB = 0.0f;
    bool _ignoreUpdateTimeScale = true;
    ABState _currentState = ABState::AState;

    int _loopCounter = 0;
    double _startTime = 0.0;
    glm::vec2 _destSize{0.0f}, _startSize{0.0f};
    bool _aSize = false, _bSize = false;
    float _delayTimer = 0.0f;
    float _duration = 0.0f;
};

}  // namespace lotmerge::Tweening
