#include "platform/canvas/Components.h"

#include "platform/canvas/Canvas.h"

namespace lotmerge::canvas {

void RegisterComponents(scene::ComponentRegistry& registry) {
    if (registry.Find("RectTransform")) return;
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Button>("Button");
}

}  // namespace lotmerge::canvas
