#pragma once
// Fades a list of sprites between opacity 0 (state A) and 1 (state B), keeping their red,
// green and blue. With CustomCurve the curve maps the interpolated opacity; the default curve
// is 1 everywhere, so by default the sprites stay fully opaque.

#include <vector>

#include "platform/scene/Ref.h"
#include "support/tweeners/ABTweener.h"
#include "support/tweeners/ITweenGraphic.h"
#include "support/tweeners/TweenCurve.h"

namespace lotmerge::Tweening {

class ABAlphaSpriteTweener : public ABTweener {
public:
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override { Unregister(); }
    void SetDestA();
    void SetDestB();

    float DurationToB() const { return _durationToB; }
    void SetDurationToB(float seconds) { _durationToB = seconds; }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnDisable() override { Stop(); }

private:
    double Clock() const { return _ignoreUpdateTimeScale ? EngineTime() : LoopTime(); }
    float OpacityAt(float p) const;
    void Show(float opacity);

    TweenType _tweenType = TweenType::CustomCurve;
    TweenCurve _customCurve = TweenCurve::Linear(1, 1, 1, 1);
    bool _ignoreUpdateTimeScale = false;
    float _durationToA = 0.0f, _durationToB = 0.0f;  // [Units: s]
    std::vector<scene::Ref<ITweenGraphic>> _sprites;

    float _from = 0.0f, _to = 0.0f, _duration = 0.0f;
    double _startTime = 0.0;
};

}  // namespace lotmerge::Tweening
