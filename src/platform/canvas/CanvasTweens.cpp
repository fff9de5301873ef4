#include "platform/canvas/CanvasTweens.h"

namespace lotmerge::canvas {

namespace {
template <typename C, typename T, typename Get, typename Set>
tween::TweenPtr Tied(C& target, T end, float duration, Get get, Set set) {
    C* c = &target;
    auto t =
        tween::To<T>([c, get] { return get(*c); }, [c, set](T v) { set(*c, v); }, end, duration);
    t->SetTarget(target.LifeToken());
    return t;
}
}  // namespace

tween::TweenPtr FadeTo(CanvasGroup& group, float alpha, float duration) {
    return Tied(
        group, alpha, duration, [](CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float v) { g.SetAlpha(v); });
}

tween::TweenPtr FadeTo(Graphic& graphic, float alpha, float duration) {
    return Tied(
        graphic, alpha, duration, [](Graphic& g) { return g.Alpha(); },
        [](Graphic& g, float v) { g.SetAlpha(v); });
}

tween::TweenPtr SizeTo(RectTransform& rect, glm::vec2 size, float duration) {
    return Tied(
        rect, size, duration, [](RectTransform& r) { return r.Size(); },
        [](RectTransform& r, glm::vec2 v) { r.SetSizeWithCurrentAnchors(v); });
}

tween::TweenPtr MoveTo(RectTransform& rect, glm::vec2 position, float duration) {
    return Tied(
        rect, position, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, glm::vec2 v) { r.SetAnchoredPosition(v); });
}

}  // namespace lotmerge::canvas
