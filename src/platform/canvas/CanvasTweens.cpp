/*
 * Builds tweens that bring one canvas value to a target: each function gives tween::TiedTo the
 * component, the target, the duration and a getter and setter, so writes keep the setter's own
 * rules.
 */
#include "platform/canvas/CanvasTweens.h"

namespace lotmerge::canvas {

// CanvasGroup::SetAlpha clamps, so a value of 1.5 is stored as 1; the Graphic overload stores what
// it is given.
tween::TweenPtr FadeTo(CanvasGroup& group, float alpha, float duration) {
    return tween::TiedTo(
        group, alpha, duration, [](CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float v) { g.SetAlpha(v); });
}

tween::TweenPtr FadeTo(Graphic& graphic, float alpha, float duration) {
    return tween::TiedTo(
        graphic, alpha, duration, [](Graphic& g) { return g.Alpha(); },
        [](Graphic& g, float v) { g.SetAlpha(v); });
}

tween::TweenPtr SizeTo(RectTransform& rect, glm::vec2 size, float duration) {
    return tween::TiedTo(
        rect, size, duration, [](RectTransform& r) { return r.Size(); },
        [](RectTransform& r, glm::vec2 v) { r.SetSizeWithCurrentAnchors(v); });
}

tween::TweenPtr MoveTo(RectTransform& rect, glm::vec2 position, float duration) {
    return tween::TiedTo(
        rect, position, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, glm::vec2 v) { r.SetAnchoredPosition(v); });
}

}  // namespace lotmerge::canvas
