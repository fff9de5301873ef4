/*
 * Evaluates a curve of keys by cubic Hermite interpolation and reads such curves from JSON. The
 * constructor sorts the keys by time, which the binary search in Evaluate depends on. Decode turns
 * a name into one of the two ready-made curves, or checks an array of keys, fills in the tangents
 * that were not given and builds the curve from them.
 */
#include "support/tweeners/TweenCurve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace lotmerge::Tweening {

TweenCurve::TweenCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    // Stable, because two keys of equal time make a jump, and their order tells the value before
    // it from the value after.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

TweenCurve TweenCurve::Linear(float t0, float v0, float t1, float v1) {
    // Tangents equal to the line's slope make the cubic a straight line; equal times get a slope
    // of 0 instead of a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return TweenCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

TweenCurve TweenCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Flat tangents give 3s^2 - 2s^3 between 0 and 1: a quarter of the way yields 0.15625, halfway
    // yields 0.5.
    return TweenCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

float TweenCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    // Outside the keys the end values hold. NaN must be caught here: it fails every comparison, so
    // the search below would return the end iterator, which is then dereferenced.
    if (std::isnan(t) || t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    // First key after t; keys of equal time leave no segment to fall into.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                       [](float x, const CurveKey& k) { return x < k.time; });
    // t now lies strictly between the first and last times, so next is neither the beginning nor
    // the end, and dt is above zero.
    const CurveKey& k1 = *next;
    const CurveKey& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to s, which runs from 0 to 1 over
    // the segment.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace lotmerge::Tweening

namespace lotmerge::scene {

void FieldCodec<Tweening::TweenCurve>::Decode(const nlohmann::json& j, Tweening::TweenCurve& out,
                                              const FieldContext& at) {
    using Tweening::CurveKey;
    using Tweening::TweenCurve;
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        if (name == "linear") {
            out = TweenCurve::Linear(0, 0, 1, 1);
            return;
        }
        if (name == "easeInOut") {
            out = TweenCurve::EaseInOut(0, 0, 1, 1);
            return;
        }
        at.Fail("must be \"linear\", \"easeInOut\" or an array of keys");
    }
    if (!j.is_array() || j.empty())
        at.Fail("must be \"linear\", \"easeInOut\" or an array of keys");
    std::vector<CurveKey> keys;
    std::vector<bool> explicitTangents;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& k = j[i];
        const FieldContext here = at.Element(i);
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            here.Fail("a key must be [time, value] or [time, value, inTangent, outTangent]");
        float v[4] = {0, 0, 0, 0};
        for (std::size_t n = 0; n < k.size(); ++n) {
            if (!k[n].is_number()) here.Fail("a key holds numbers only");
            v[n] = static_cast<float>(k[n].get<double>());
            // Checked after narrowing, so that a number such as 1e300, which fits a double but not
            // a float, is refused too.
            if (!std::isfinite(v[n])) here.Fail("holds a number out of range");
        }
        keys.push_back({v[0], v[1], v[2], v[3]});
        // Remembered separately, since an authored tangent of 0 looks the same as one left out.
        explicitTangents.push_back(k.size() == 4);
    }
    // Equal times pass, which allows a step in the curve.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) at.Fail("keys must be in order of time");
    // [time, value] keys point their tangents along the lines to their neighbours.
    auto slope = [&keys](std::size_t a, std::size_t b) {
        const float dt = keys[b].time - keys[a].time;
        return dt != 0.0f ? (keys[b].value - keys[a].value) / dt : 0.0f;
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (explicitTangents[i]) continue;
        // Each side takes the slope of its own segment, and an end key uses its one segment for
        // both. Keys [0, 0], [1, 2], [3, 2] give the middle key 2 inwards and 0 outwards, so the
        // curve runs straight between keys. A single key gets 0.
        keys[i].inTangent = i > 0 ? slope(i - 1, i) : (keys.size() > 1 ? slope(0, 1) : 0.0f);
        keys[i].outTangent =
            i + 1 < keys.size() ? slope(i, i + 1) : (i > 0 ? slope(i - 1, i) : 0.0f);
    }
    out = TweenCurve(std::move(keys));
}

}  // namespace lotmerge::scene
