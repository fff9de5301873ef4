/*
 * Shows a coin balance and can count towards a new one over time. Hub signals lead either to
 * SetValue, which writes the text at once, or to Animate, which stores the end points and start
 * time and registers the panel for updates. OnSystemUpdate then works out each number from the
 * clock and passes it to SetValue, until it ends the count and raises AnimationComplete.
 * _registered marks a running count and keeps the panel from being registered twice.
 */
#include "ui/SoftCurrencyPanel.h"

#include <algorithm>
#include <cmath>

#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "platform/engine/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "support/update/UpdateSystemExt.h"
#include "ui/StringCache.h"

namespace lotmerge::UI {

using Profile::PlayerProfile;
using SignalsFramework::Hub;

SoftCurrencyPanel::~SoftCurrencyPanel() {
    // The update loop is given a raw this pointer, so it has to forget the panel before the memory
    // goes away.
    UpdateSys::UpdateSystemExt::Forget(this);
    if (_instance == this) _instance = nullptr;
}

void SoftCurrencyPanel::Awake() {
    auto& subs = Disposables();
    subs.Add(Hub::ForceRefreshSoftCurrency.Subscribe(
        [this](const rx::Unit&) { SetValue(PlayerProfile::SoftCurrency()); }));
    // The duration of the last count-up: 0 before any, so the first purchase shows at once.
    subs.Add(Hub::BuildingSpawned.Subscribe(
        [this](const rx::Unit&) { AnimateFromCurrentToProfile(0.0f, _animDuration); }));
    // With the flag off, plain balance changes are not shown; the number then moves only through a
    // forced refresh, a count-up or a direct SetValue.
    if (_updateByDefault)
        subs.Add(Hub::SoftCurrencyChanged.Subscribe(
            [this](const std::int64_t& coins) { SetValue(coins); }));
}

void SoftCurrencyPanel::OnEnable() {
    _instance = this;
    if (_updateByDefault) SetValue(PlayerProfile::SoftCurrency());
}

void SoftCurrencyPanel::OnDisable() {
    StopAnimation();
}

void SoftCurrencyPanel::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void SoftCurrencyPanel::SetValue(std::int64_t softCurrency) {
    // _shown matters for the first call: _currentValue starts at 0, so without it a balance of 0
    // would be skipped and the text never written.
    if (_shown && softCurrency == _currentValue) return;
    _currentValue = softCurrency;
    if (canvas::Text* text = _valueText.Get()) {
        text->SetText(StringCache::CachedString(softCurrency));
        _shown = true;
    }
}

// The profile must already hold the credit: with a balance of 150 and 50 added, the count runs
// from 100 to 150.
void SoftCurrencyPanel::AnimateValuesToProfile(std::int64_t currencyAdded) {
    const std::int64_t balance = PlayerProfile::SoftCurrency();
    Animate(balance - currencyAdded, balance, _delayBeforeAnim, _allocateDuration);
}

void SoftCurrencyPanel::AnimateFromCurrentToProfile() {
    AnimateFromCurrentToProfile(_delayBeforeAnim, _allocateDuration);
}

void SoftCurrencyPanel::AnimateFromCurrentToProfile(float delayBeforeAnim, float animDuration) {
    Animate(_currentValue, PlayerProfile::SoftCurrency(), delayBeforeAnim, animDuration);
}

void SoftCurrencyPanel::Animate(std::int64_t from, std::int64_t to, float delay, float duration) {
    // A new call during a count replaces its end points and clock but keeps the registration.
    // During the delay elapsed time is negative, which clamps to the start value.
    _startTime = engine::Time::TimeSinceStart() + delay;
    _startCurrency = from;
    _endCurrency = to;
    _animDuration = duration;
    if (!_registered) {
        _registered = true;
        UpdateSys::UpdateSystemExt::StartUpdate(this);
    }
}

void SoftCurrencyPanel::StopAnimation() {
    if (!_registered) return;
    _registered = false;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void SoftCurrencyPanel::OnSystemUpdate(float) {
    // Ignores an update that still arrives after StopAnimation has cleared the flag.
    if (!_registered) return;
    const double elapsed = engine::Time::TimeSinceStart() - _startTime;
    // A zero duration has no middle: before its start the start value, from then on the end.
    const float t = _animDuration > 0.0f
                        ? static_cast<float>(elapsed / static_cast<double>(_animDuration))
                        : (elapsed >= 0.0 ? 1.0f : -1.0f);
    // The cast drops the fraction: from 100 to 150 over 0.8 s, at 0.2 s the share is 0.25, and
    // 12.5 becomes 12, showing 112.
    const float span = static_cast<float>(_endCurrency - _startCurrency);
    SetValue(_startCurrency + static_cast<std::int64_t>(span * std::clamp(t, 0.0f, 1.0f)));
    if (t < 1.0f) return;
    // Single precision may fall short of a large end value: the count ends on it exactly.
    SetValue(_endCurrency);
    // Stopping comes before the signal, so a listener that starts another count registers afresh
    // and is not cancelled on return.
    StopAnimation();
    _animationComplete.OnNext(rx::Unit{});
}

void SoftCurrencyPanel::ReadFields(scene::FieldReader& f) {
    f.Read("allocateDuration", _allocateDuration);
    f.Read("delayBeforeAnim", _delayBeforeAnim);
    f.Read("updateByDefault", _updateByDefault);
    f.Read("valueText", _valueText);
    f.Read("flyTowardsTarget", _flyTowardsTarget);
    f.Read("transform", _transform);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::SoftCurrencyPanel, "SoftCurrencyPanel")
