#pragma once
// Makes the canvas's component types known to templates under their names: "Canvas",
// "RectTransform", "Image", "Text", "CanvasGroup", "Button". A name already registered is
// left as it is, so the game may register its own subclass under a name first (one that also
// implements the game's interfaces); a second call does nothing.

#include "platform/scene/ComponentRegistry.h"

namespace lotmerge::canvas {

void RegisterComponents(scene::ComponentRegistry& registry = scene::ComponentRegistry::Global());

}  // namespace lotmerge::canvas
