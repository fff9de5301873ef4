#pragma once
// One coin of a burst: after a short fade-in it flies in a straight line from its start point
// to a destination object (following it if it moves) in the managed update loop, raises
// CoinFlightComplete on arrival and goes back to its pool. It credits nothing.

#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "support/pooling/IGenericPoolElement.h"
#include "support/tweeners/ABTweener.h"
#include "support/update/Updatables.h"

namespace lotmerge::UI {

class FlightCoin : public Pooling::PoolElement, public UpdateSys::IUpdatable {
public:
    ~FlightCoin() override;

    // Parent = `parent` without keeping the world position; scale one.
    void AttachTo(scene::Transform& parent);
    void SetPosition(glm::vec3 pos) { GetTransform().SetPosition(pos); }
    // Flies from `initialPoint` to `endPoint` in `duration` seconds (plus or minus the jitter),
    // starting after the fade-in delay.
    void DoAnimation(glm::vec3 initialPoint, scene::Transform& endPoint, float duration);
    bool IsFlying() const { return _registered; }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnDisable() override { Unregister(); }

private:
    void Unregister();

    float _durationRnd = 0.02f;
    float _fadeInDelay = 0.1f;
    std::vector<scene::Ref<Tweening::ABTweener>> _tweeners;
    glm::vec3 _initialPoint{0.0f};
    scene::Ref<scene::Transform> _endPoint;
    float _duration = 0.0f;
    double _startTime = 0.0;
    bool _registered = false;
};

}  // namespace lotmerge::UI
