#pragma once
// Fitting the game's portrait view into a window of any shape: the largest rectangle of the
// view's aspect that fits, centred, with bars on the other two sides; and mapping window
// coordinates of the mouse into the game's screen pixels.

#include <glm/vec2.hpp>

#include "app/render/Renderer.h"

namespace lotmerge::app::gfx {

// `drawable`: framebuffer pixels; `aspect`: the view's width and height (any unit).
ViewRect FitView(glm::ivec2 drawable, glm::ivec2 aspect);

// A point in window units (origin top-left, y down, as SDL reports the mouse) to the game's
// screen pixels (origin at the view's bottom-left corner, y up). Points over the bars land
// outside 0..view size.
glm::vec2 WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawable,
                         const ViewRect& view);

bool InsideView(glm::vec2 screenPoint, const ViewRect& view);

}  // namespace lotmerge::app::gfx
