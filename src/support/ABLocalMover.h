#pragma once
// Moves a transform's local position between the local positions of two transforms (read when
// a run starts), at a speed drawn for each run from a range. With MoveTowards the speed is in
// units per second; otherwise it is seconds for the whole way.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "support/ABTweener.h"

namespace lotmerge::Tweening {

class ABLocalMover : public ABTweener {
public:
    ABState CurrentState() const override { return _currentState; }
    void SetCurrentState(ABState state) override { _currentState = state; }
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override;
    void SetDirection(ABState state);
    bool IsReachedPreviously(ABState state) const;
    // Set the destination flags and the state without moving anything.
    void SetAState();
    void SetBState();

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override { Unregister(); }

private:
    void SetDestinationA();
    void SetDestinationB();
    void ReachA();
    void ReachB();

    scene::Ref<scene::Transform> _pointA, _pointB;
    TweenType _tweenType = TweenType::MoveTowards;
    scene::Ref<scene::Transform> _objToMove;
    glm::vec2 _minMaxSpeed{2.0f, 2.0f};
    float _delayBeforeA = 0.0f, _delayBeforeB = 0.0f;
    float _tolerance = 0.0f;
    float _sqrTolerance = 0.0f;
    bool _loop = false;
    bool _runSeparately = false;
    ABState _currentState = ABState::AState;

    double _startTime = 0.0;
    glm::vec3 _startPos{0.0f}, _destination{0.0f};
    bool _aDest = false, _bDest = false;
    float _movementSpeed = 0.0f;
};

}  // namespace lotmerge::Tweening
