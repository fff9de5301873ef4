#pragma once
// Makes the canvas's component types known to templates under their names: "Canvas",
// "RectTransform", "Image", "Text", "CanvasGroup", "Button". A second call does nothing.

#include "platform/scene/ComponentRegistry.h"

namespace lotmerge::canvas {

void RegisterComponents(scene::ComponentRegistry& registry = scene::ComponentRegistry::Global());

}  // namespace lotmerge::canvas
