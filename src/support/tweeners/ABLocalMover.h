#pragma once
// Moves a transform's local position between the local positions of two transforms (read when
// a run starts), at a speed drawn for each run from a range. With MoveTowards the speed is in
// units per second; otherwise it is seconds for the whole way.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "support/tweeners/ABDestinationMover.h"

namespace lotmerge::Tweening {

class ABLocalMover : public ABDestinationMover {
public:
    // Set the destination flags and the state without moving anything.
    void SetAState() { SetState(ABState::AState); }
    void SetBState() { SetState(ABState::BState); }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override { Unregister(); }

    // Also draws the run's speed and reads the points.
    void SetDestination(ABState state) override;
    // Raises Complete after the state's channel.
    void Reach(ABState state) override;

private:
    // Nothing while already resting at that state.
    void Run(ABState state) override;
    // Neither leaves the loop: a running mover heads on for the destination just set.
    void Force(ABState state) override;
    void SetState(ABState state);

    scene::Ref<scene::Transform> _pointA, _pointB;
    TweenType _tweenType = TweenType::MoveTowards;
    scene::Ref<scene::Transform> _objToMove;
    glm::vec2 _minMaxSpeed{2.0f, 2.0f};  // [Units: wu/s with MoveTowards, else s] min, max
    float _delayBeforeA = 0.0f, _delayBeforeB = 0.0f;  // [Units: s] waits before a run
    float _tolerance = 0.0f;                           // [Units: wu] arrival distance
    float _sqrTolerance = 0.0f;  // the tolerance squared: what arrival compares
    bool _loop = false;
    bool _runSeparately = false;

    double _startTime = 0.0;
    glm::vec3 _startPos{0.0f}, _destination{0.0f};
    float _movementSpeed = 0.0f;
};

}  // namespace lotmerge::Tweening
