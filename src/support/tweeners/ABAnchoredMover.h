#pragma once
// Moves a user-interface rectangle's anchored position between two points (the x and y of
// two vectors). With MoveTowards the speed is in canvas units per second; otherwise it is
// seconds for the whole way.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Ref.h"
#include "support/tweeners/ABDestinationMover.h"
#include "support/tweeners/ITweenRect.h"

namespace lotmerge::Tweening {

class ABAnchoredMover : public ABDestinationMover {
public:
    glm::vec3 InitialA() const { return _initialA; }
    void SetInitialA(glm::vec3 position) { _initialA = position; }
    glm::vec3 DestinationB() const { return _destinationB; }
    void SetDestinationB(glm::vec3 position) { _destinationB = position; }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnDisable() override { Unregister(); }

    void SetDestination(ABState state) override;

private:
    // Neither raises OnStarted; arriving raises no Complete.
    void Run(ABState state) override;
    // Nothing without the rectangle; neither stops a running mover.
    void Force(ABState state) override;

    glm::vec3 _initialA{0.0f}, _destinationB{0.0f};
    TweenType _tweenType = TweenType::MoveTowards;
    scene::Ref<ITweenRect> _objToMove;
    float _movementSpeed = 2.0f;  // [Units: canvas units/s with MoveTowards, else s]
    float _tolerance = 0.0f;      // [Units: canvas units] arrival distance
    float _sqrTolerance = 0.0f;   // the tolerance squared: what arrival compares
    float _delayBeforeA = 0.0f, _delayBeforeB = 0.0f;  // [Units: s] waits before a run

    double _startTime = 0.0;
    glm::vec2 _startPos{0.0f}, _destination{0.0f};
    float _delay = 0.0f;
};

}  // namespace lotmerge::Tweening
