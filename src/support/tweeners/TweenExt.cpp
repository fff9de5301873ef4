/*
 * Computes one frame's value of a tween for floats, vectors and colours, without keeping any
 * state: the caller passes the current value, the goal and a time on each call. The DoOperation
 * overloads choose the formula from the tween type; the float and colour overloads switch on it
 * themselves, while the 2D and 3D ones share VectorOperation. A type that an overload has no
 * formula for ends in NotImplemented, which throws.
 */
#include "support/tweeners/TweenExt.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

namespace lotmerge::Tweening {

namespace {

const char* Name(TweenType type) {
    switch (type) {
        case TweenType::MoveTowards:
            return "MoveTowards";
        case TweenType::Lerp:
            return "Lerp";
        case TweenType::InOutBack:
            return "InOutBack";
        case TweenType::CustomCurve:
            return "CustomCurve";
    }
    // Reached only by a value outside the enumerators, such as an int cast to TweenType; the
    // enum's numbers have gaps.
    return "an unknown type";
}

[[noreturn]] void NotImplemented(TweenType type, const char* of) {
    throw NotImplementedError(
        fmt::format("TweenExt.DoOperation:: {} is not implemented for {}", Name(type), of));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target when it is within reach prevents overshoot: from 9.5 to 10 with a step
    // of 1 the result is 10, not 10.5.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

template <typename V>
V MoveTowardsVector(V current, V target, float maxDelta) {
    const V d = target - current;
    const float length = glm::length(d);
    // A non-negative step already returns here at zero distance; the second test keeps a negative
    // step from dividing by zero below.
    if (length <= maxDelta || length == 0.0f) return target;
    // The step follows the straight line, not each axis: from (0, 0) to (3, 4) with a step of 1
    // the length is 5 and the result (0.6, 0.8).
    return current + d / length * maxDelta;
}

// Clamped, and exactly on the target once the progress reaches 1 (so a zero tolerance holds).
template <typename V>
V LerpClamped(V current, V target, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1.0f) return target;
    return current + (target - current) * t;
}

template <typename V>
V VectorOperation(TweenType type, V current, V target, float time, const char* of) {
    switch (type) {
        case TweenType::MoveTowards:
            return MoveTowardsVector(current, target, time);
        case TweenType::Lerp:
            return LerpClamped(current, target, time);
        case TweenType::InOutBack:
            return TweenExt::EaseInOut(current, target, time);
        default:
            // CustomCurve lands here. NotImplemented is [[noreturn]], so no value has to be
            // returned after the switch.
            NotImplemented(type, of);
    }
}

}  // namespace

glm::vec3 TweenExt::ClampToPositive(glm::vec3 value) {
    return glm::max(value, glm::vec3(0.0f));
}

float TweenExt::DoOperation(TweenType type, float current, float target, float time) {
    switch (type) {
        case TweenType::MoveTowards:
            // The qualifier is needed because the class's own MoveTowards, which takes colours,
            // hides the namespace function.
            return Tweening::MoveTowards(current, target, time);
        case TweenType::Lerp:
            return LerpClamped(current, target, time);
        case TweenType::InOutBack:
            return BackEaseInOut(current, target, time);
        default:
            NotImplemented(type, "float");
    }
}

glm::vec2 TweenExt::DoOperation(TweenType type, glm::vec2 current, glm::vec2 target, float time) {
    return VectorOperation(type, current, target, time, "2D vectors");
}

glm::vec3 TweenExt::DoOperation(TweenType type, glm::vec3 current, glm::vec3 target, float time) {
    return VectorOperation(type, current, target, time, "3D vectors");
}

glm::vec4 TweenExt::DoOperation(TweenType type, glm::vec4 current, glm::vec4 target, float time) {
    switch (type) {
        case TweenType::MoveTowards:
            return MoveTowards(current, target, time);
        case TweenType::Lerp:
            return LerpClamped(current, target, time);
        default:
            NotImplemented(type, "colours");
    }
}

// Channels run independently and may arrive on different frames: with a delta of 0.1, a channel
// 0.1 away arrives at once while one 0.5 away needs about five steps.
glm::vec4 TweenExt::MoveTowards(glm::vec4 c0, glm::vec4 c1, float delta) {
    return {Tweening::MoveTowards(c0.r, c1.r, delta), Tweening::MoveTowards(c0.g, c1.g, delta),
            Tweening::MoveTowards(c0.b, c1.b, delta), Tweening::MoveTowards(c0.a, c1.a, delta)};
}

glm::vec2 TweenExt::EaseInOut(glm::vec2 start, glm::vec2 end, float time) {
    return {BackEaseInOut(start.x, end.x, time), BackEaseInOut(start.y, end.y, time)};
}

glm::vec3 TweenExt::EaseInOut(glm::vec3 start, glm::vec3 end, float time) {
    return {BackEaseInOut(start.x, end.x, time), BackEaseInOut(start.y, end.y, time),
            BackEaseInOut(start.z, end.z, time)};
}

float TweenExt::BackEaseInOut(float start, float end, float t) {
    constexpr float s1 = 3.5949095f;  // 1.70158 * 1.525 + 1
    constexpr float s2 = 2.5949095f;  // 1.70158 * 1.525
    float x = 2.0f * std::min(t, 1.0f);
    const float d = end - start;
    if (x < 1.0f) return start + (d / 2.0f) * x * x * (s1 * x - s2);
    // Shifts the second half from 1..2 to -1..0, where it mirrors the first; at x = 0 the bracket
    // is 2 and the full distance is covered.
    x -= 2.0f;
    return start + (d / 2.0f) * (x * x * (s1 * x + s2) + 2.0f);
}

// The result is not clamped: 3 seconds into a 2-second run gives 1.5. Without a positive duration
// the division is skipped, and a negative elapsed time still counts as not started.
float TweenExt::Progress(double elapsed, float duration) {
    if (duration > 0.0f) return static_cast<float>(elapsed / duration);
    return elapsed >= 0.0 ? 1.0f : 0.0f;
}

}  // namespace lotmerge::Tweening
