#pragma once
// Tweens of canvas values (see platform/tween/Tween.h), each tied to its component's life.

#include <glm/vec2.hpp>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/RectTransform.h"
#include "platform/tween/Tween.h"

namespace lotmerge::canvas {

// A group's opacity, or a graphic's alpha, to `alpha`.
tween::TweenPtr FadeTo(CanvasGroup& group, float alpha, float duration);
tween::TweenPtr FadeTo(Graphic& graphic, float alpha, float duration);
// A rect's size (with its present anchors) to `size`, canvas units.
tween::TweenPtr SizeTo(RectTransform& rect, glm::vec2 size, float duration);
// A rect's anchored position to `position`, canvas units.
tween::TweenPtr MoveTo(RectTransform& rect, glm::vec2 position, float duration);

}  // namespace lotmerge::canvas
