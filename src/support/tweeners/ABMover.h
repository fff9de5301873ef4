#pragma once
// Moves a transform's world position between two scene objects (plus an offset at each). The
// destination is read every frame, so the mover follows a moving target. With MoveTowards the
// duration is a speed in units per second; otherwise it is seconds for the whole way.

#include <glm/vec3.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "support/tweeners/ABDestinationMover.h"
#include "support/tweeners/TweenCurve.h"

namespace lotmerge::Tweening {

class ABMover : public ABDestinationMover {
public:
    scene::Transform* PointA() const { return _pointA.Get(); }
    void SetPointA(scene::Ref<scene::Transform> point) { _pointA = point; }
    scene::Transform* PointB() const { return _pointB.Get(); }
    void SetPointB(scene::Ref<scene::Transform> point) { _pointB = point; }
    glm::vec3 PointAOffset() const { return _pointAOffset; }
    void SetPointAOffset(glm::vec3 offset) { _pointAOffset = offset; }
    glm::vec3 PointBOffset() const { return _pointBOffset; }
    void SetPointBOffset(glm::vec3 offset) { _pointBOffset = offset; }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

    void SetDestination(ABState state) override;
    // Raises Complete after the state's channel and, when looping, heads back.
    void Reach(ABState state) override;

private:
    void Run(ABState state) override;
    // Nothing without the object or the point.
    void Force(ABState state) override;

    bool _autoRun = false;
    bool _loop = false;
    scene::Ref<scene::Transform> _pointA, _pointB;
    TweenType _tweenType = TweenType::MoveTowards;
    TweenCurve _customCurve = TweenCurve::Linear(0, 0, 1, 1);
    scene::Ref<scene::Transform> _objToMove;
    float _duration = 2.0f;                            // [Units: wu/s with MoveTowards, else s]
    float _delayBeforeA = 0.0f, _delayBeforeB = 0.0f;  // [Units: s] waits before a run
    bool _ignoreTimeScale = false;
    float _tolerance = 0.0f;     // [Units: wu] arrival distance
    float _sqrTolerance = 0.0f;  // the tolerance squared: what arrival compares
    glm::vec3 _pointAOffset{0.0f}, _pointBOffset{0.0f};

    scene::Ref<scene::Transform> _destination;
    glm::vec3 _startPos{0.0f};
    glm::vec3 _offset{0.0f};
    float _delay = 0.0f;
    double _startTime = 0.0;
};

}  // namespace lotmerge::Tweening
