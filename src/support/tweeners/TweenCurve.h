#pragma once
// An authored curve of keys (time, value, in and out tangents) evaluated with cubic Hermite
// segments; before the first key and after the last it holds the end values.
//
// In a template a curve is an array of keys, each [time, value] (tangents follow the straight
// lines to the neighbouring keys, so such a curve is piecewise linear) or [time, value, in,
// out]; or one of the names "linear" and "easeInOut" for the curves from (0, 0) to (1, 1).

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/FieldReader.h"

namespace lotmerge::Tweening {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class TweenCurve {
public:
    // No keys: 0 everywhere.
    TweenCurve() = default;
    // Keys are sorted by time.
    explicit TweenCurve(std::vector<CurveKey> keys);
    static TweenCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends (smoothstep between them).
    static TweenCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;
    float operator()(float t) const { return Evaluate(t); }
    const std::vector<CurveKey>& Keys() const { return _keys; }

private:
    std::vector<CurveKey> _keys;
};

}  // namespace lotmerge::Tweening

namespace lotmerge::scene {

template <>
struct FieldCodec<Tweening::TweenCurve> {
    static void Decode(const nlohmann::json& j, Tweening::TweenCurve& out, const FieldContext& at);
};

}  // namespace lotmerge::scene
