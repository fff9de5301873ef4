#pragma once
// Renders one draw list into an offscreen framebuffer of the game's screen size, and the
// canvases over it when a canvas renderer is given (laid out for that size), and writes it as
// a PNG (the same picture whatever the window's size). Needs a current GL context.

#include <string>

#include <glm/vec2.hpp>

#include "app/render/CanvasRenderer.h"
#include "app/render/DrawList.h"
#include "app/render/Renderer.h"

namespace lotmerge::app::gfx {

// False (and `error` set, one line) when the framebuffer or the file cannot be made.
bool TakeScreenshot(Renderer& renderer, const DrawList& list, glm::ivec2 size,
                    const std::string& path, std::string& error, CanvasRenderer* canvas = nullptr);

}  // namespace lotmerge::app::gfx
