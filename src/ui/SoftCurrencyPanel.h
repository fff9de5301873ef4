#pragma once
// The coin counter. It shows the profile's balance and, after coins are credited, counts from
// the value it shows up to the profile's over a short animation in the managed update loop
// (registered only while a count-up runs). Every number comes from StringCache. The panel
// enabled last is Instance: flying coins and reward popups head for its FlyTowardsTarget.

#include <cstdint>

#include "platform/canvas/Text.h"
#include "platform/rx/Subject.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "support/update/Updatables.h"

namespace lotmerge::UI {

class SoftCurrencyPanel : public scene::Component, public UpdateSys::IUpdatable {
public:
    ~SoftCurrencyPanel() override;

    // The panel enabled last (it stays Instance while disabled, until another is enabled).
    static SoftCurrencyPanel* Instance() { return _instance; }

    scene::Transform* FlyTowardsTarget() const { return _flyTowardsTarget.Get(); }
    scene::Transform* Transform() const { return _transform.Get(); }
    rx::Subject<rx::Unit>& AnimationComplete() { return _animationComplete; }

    // Shows `softCurrency` at once, without animation.
    void SetValue(std::int64_t softCurrency);
    // Counts from (balance - currencyAdded) to the balance, after the standard delay.
    void AnimateValuesToProfile(std::int64_t currencyAdded);
    // Counts from the value shown to the balance: the standard delay and duration, or the
    // given ones (seconds).
    void AnimateFromCurrentToProfile();
    void AnimateFromCurrentToProfile(float delayBeforeAnim, float animDuration);
    // Ends a count-up where it is, raising nothing.
    void StopAnimation();

    std::int64_t CurrentValue() const { return _currentValue; }
    bool IsAnimating() const { return _registered; }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Animate(std::int64_t from, std::int64_t to, float delay, float duration);

    float _allocateDuration = 0.8f;
    float _delayBeforeAnim = 0.4f;
    bool _updateByDefault = true;
    scene::Ref<canvas::Text> _valueText;
    scene::Ref<scene::Transform> _flyTowardsTarget;
    scene::Ref<scene::Transform> _transform;
    rx::Subject<rx::Unit> _animationComplete;
    static inline SoftCurrencyPanel* _instance = nullptr;
    double _startTime = 0.0;
    std::int64_t _startCurrency = 0, _endCurrency = 0;
    std::int64_t _currentValue = 0;
    float _animDuration = 0.0f;
    bool _shown = false;  // the text holds _currentValue
    bool _registered = false;
};

}  // namespace lotmerge::UI
