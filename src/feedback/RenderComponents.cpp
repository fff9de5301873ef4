// The renderer's scene components under the names templates use.
#include "platform/render/Render.h"
#include "platform/scene/ComponentRegistry.h"

LOTMERGE_REGISTER_COMPONENT(lotmerge::render::Renderer, "Renderer");
LOTMERGE_REGISTER_COMPONENT(lotmerge::render::Camera, "Camera");
