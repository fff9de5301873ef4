#include "ui/CanvasElements.h"

#include "platform/canvas/Components.h"
#include "platform/scene/ComponentRegistry.h"

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::Label, "Text")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::UIImage, "Image")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::UIRect, "RectTransform")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::UICanvasGroup, "CanvasGroup")

namespace {
// After the game's own names above (same file, so in this order): the rest of the canvas.
[[maybe_unused]] const bool canvasRegistered = [] {
    lotmerge::canvas::RegisterComponents();
    return true;
}();
}  // namespace
