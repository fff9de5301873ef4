/*
 * Registers the canvas component types with a scene registry, each through a helper that looks the
 * name up first and registers the type only when nothing is found.
 */
#include "platform/canvas/Components.h"

#include "platform/canvas/Canvas.h"

namespace lotmerge::canvas {

namespace {
// No argument carries T, so callers must name it.
template <typename T>
void RegisterIfMissing(scene::ComponentRegistry& registry, const char* name) {
    if (!registry.Find(name)) registry.Register<T>(name);
}
}  // namespace

void RegisterComponents(scene::ComponentRegistry& registry) {
    RegisterIfMissing<Canvas>(registry, "Canvas");
    RegisterIfMissing<RectTransform>(registry, "RectTransform");
    RegisterIfMissing<Image>(registry, "Image");
    RegisterIfMissing<Text>(registry, "Text");
    RegisterIfMissing<CanvasGroup>(registry, "CanvasGroup");
    RegisterIfMissing<Button>(registry, "Button");
}

}  // namespace lotmerge::canvas
