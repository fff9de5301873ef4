#pragma once
// The canvas's elements as the game's tweeners see them: each is the canvas layer's component
// that also implements the tweeners' interface for it (a graphic's colour, a rect's position
// and size, a group's opacity). Registered under the canvas's own names ("Text", "Image",
// "RectTransform", "CanvasGroup"), so every layout builds these.

#include <string>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "support/tweeners/ITweenCanvasGroup.h"
#include "support/tweeners/ITweenGraphic.h"
#include "support/tweeners/ITweenRect.h"

namespace lotmerge::UI {

class Label final : public canvas::Text, public Tweening::ITweenGraphic {
public:
    glm::vec4 Color() const override { return canvas::Graphic::Color(); }
    void SetColor(glm::vec4 color) override { canvas::Graphic::SetColor(color); }
};

class UIImage final : public canvas::Image, public Tweening::ITweenGraphic {
public:
    glm::vec4 Color() const override { return canvas::Graphic::Color(); }
    void SetColor(glm::vec4 color) override { canvas::Graphic::SetColor(color); }
};

class UIRect final : public canvas::RectTransform, public Tweening::ITweenRect {
public:
    glm::vec2 AnchoredPosition() const override { return RectTransform::AnchoredPosition(); }
    void SetAnchoredPosition(glm::vec2 p) override { RectTransform::SetAnchoredPosition(p); }
    glm::vec2 Size() const override { return RectTransform::Size(); }
    void SetSizeWithCurrentAnchors(glm::vec2 s) override {
        RectTransform::SetSizeWithCurrentAnchors(s);
    }
    glm::vec2 OffsetMin() const override { return RectTransform::OffsetMin(); }
    void SetOffsetMin(glm::vec2 o) override { RectTransform::SetOffsetMin(o); }
    glm::vec2 OffsetMax() const override { return RectTransform::OffsetMax(); }
    void SetOffsetMax(glm::vec2 o) override { RectTransform::SetOffsetMax(o); }
};

class UICanvasGroup final : public canvas::CanvasGroup, public Tweening::ITweenCanvasGroup {
public:
    float Alpha() const override { return CanvasGroup::Alpha(); }
    void SetAlpha(float a) override { CanvasGroup::SetAlpha(a); }
    bool Interactable() const override { return CanvasGroup::Interactable(); }
    void SetInteractable(bool i) override { CanvasGroup::SetInteractable(i); }
    bool BlocksRaycasts() const override { return CanvasGroup::BlocksRaycasts(); }
    void SetBlocksRaycasts(bool b) override { CanvasGroup::SetBlocksRaycasts(b); }
};

}  // namespace lotmerge::UI
