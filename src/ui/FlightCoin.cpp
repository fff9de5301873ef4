/*
 * Moves a pooled coin along a line by elapsed time rather than by accumulated steps. DoAnimation
 * stores the flight and registers the coin for updates; OnSystemUpdate places it until the end,
 * then signals, unregisters and returns it to the pool. _registered keeps registration and removal
 * paired.
 */
#include "ui/FlightCoin.h"

#include <algorithm>

#include "frame/Hub.h"
#include "platform/engine/Time.h"
#include "platform/random/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "support/update/UpdateSystemExt.h"

namespace lotmerge::UI {

FlightCoin::~FlightCoin() {
    UpdateSys::UpdateSystemExt::Forget(this);
}

void FlightCoin::AttachTo(scene::Transform& parent) {
    Object().SetParent(&parent.Object(), false);
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void FlightCoin::DoAnimation(glm::vec3 initialPoint, scene::Transform& endPoint, float duration) {
    _duration = duration + random::Range(-_durationRnd, _durationRnd);
    // Lies in the future by the fade-in delay; until then elapsed is negative and the coin waits
    // at its start point.
    _startTime = engine::Time::TimeSinceStart() + _fadeInDelay;
    _initialPoint = initialPoint;
    _endPoint = endPoint;
    for (const auto& ref : _tweeners)
        if (Tweening::ABTweener* t = ref.Get()) {
            t->ForceA();
            t->DoB();
        }
    // A new flight begun in mid-air only replaces the values above; the coin is not registered
    // twice.
    if (!_registered) {
        _registered = true;
        UpdateSys::UpdateSystemExt::StartUpdate(this);
    }
}

void FlightCoin::Unregister() {
    if (!_registered) return;
    _registered = false;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void FlightCoin::OnSystemUpdate(float) {
    if (!_registered) return;
    const double elapsed = engine::Time::TimeSinceStart() - _startTime;
    // With a duration of 0.3, an elapsed 0.15 gives 0.5, halfway. The jitter can bring the
    // duration to zero or below; the coin then waits out the delay at -1 and jumps to 1.
    const float t = _duration > 0.0f ? static_cast<float>(elapsed / _duration)
                                     : (elapsed >= 0.0 ? 1.0f : -1.0f);
    const scene::Transform* end = _endPoint.Get();
    // If the destination is gone, the coin sits at its start point but still completes on time.
    const glm::vec3 to = end ? end->Position() : _initialPoint;
    GetTransform().SetPosition(_initialPoint + (to - _initialPoint) * std::clamp(t, 0.0f, 1.0f));
    if (t < 1.0f) return;
    SignalsFramework::Hub::CoinFlightComplete.OnNext(rx::Unit{});
    Unregister();
    Decommission();
}

void FlightCoin::ReadFields(scene::FieldReader& f) {
    f.Read("durationRnd", _durationRnd);
    f.Read("fadeInDelay", _fadeInDelay);
    f.Read("tweeners", _tweeners);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::FlightCoin, "FlightCoin")
