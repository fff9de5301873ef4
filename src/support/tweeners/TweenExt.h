#pragma once
// The easing operations of the tweeners. `time` is a step (MoveTowards: the largest distance
// to move) or a progress (Lerp: clamped to 0..1; InOutBack: back easing, not clamped below).
// Colours are glm::vec4 (r, g, b, a). A type an operation does not handle throws
// NotImplementedError, which the managed update loop logs before dropping the tweener.

#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "support/tweeners/TweenType.h"

namespace lotmerge::Tweening {

class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& what) : std::logic_error(what) {}
};

class TweenExt {
public:
    static bool IsTowardsType(TweenType tt) { return tt == TweenType::MoveTowards; }
    static glm::vec3 ClampToPositive(glm::vec3 value);

    static float DoOperation(TweenType type, float current, float target, float time);
    static glm::vec2 DoOperation(TweenType type, glm::vec2 current, glm::vec2 target, float time);
    static glm::vec3 DoOperation(TweenType type, glm::vec3 current, glm::vec3 target, float time);
    // Colours: MoveTowards per channel and Lerp only.
    static glm::vec4 DoOperation(TweenType type, glm::vec4 current, glm::vec4 target, float time);

    // Each channel moves towards c1 by at most delta.
    static glm::vec4 MoveTowards(glm::vec4 c0, glm::vec4 c1, float delta);
    static glm::vec2 EaseInOut(glm::vec2 start, glm::vec2 end, float time);
    static glm::vec3 EaseInOut(glm::vec3 start, glm::vec3 end, float time);
    // In-out "back" easing: overshoots backwards first and past the end on the way in.
    static float BackEaseInOut(float start, float end, float t);

    // Lerp without clamping that still lands exactly on `b` at s == 1.
    template <typename V>
    static V LerpUnclamped(V a, V b, float s) {
        return s == 1.0f ? b : a + (b - a) * s;
    }
    // elapsed / duration, where a duration of zero or less means done at once.
    static float Progress(double elapsed, float duration);
    // The `time` of one frame: a step of speed * dt for the towards types, else the progress
    // along a run that started `elapsed` seconds ago and lasts `durationOrSpeed`.
    static float FrameTime(bool towards, float durationOrSpeed, float dt, double elapsed) {
        return towards ? durationOrSpeed * dt : Progress(elapsed, durationOrSpeed);
    }
    template <typename V>
    static float DistanceSqr(V a, V b) {
        const V d = a - b;
        return glm::dot(d, d);
    }
};

}  // namespace lotmerge::Tweening
