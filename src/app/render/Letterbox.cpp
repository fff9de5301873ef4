/*
 * Places a centred view of fixed aspect in a framebuffer and converts mouse points into that
 * view's pixels.
 */
#include "app/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace lotmerge::app::gfx {

ViewRect FitView(glm::ivec2 drawable, glm::ivec2 aspect) {
    const int w = std::max(drawable.x, 1);
    const int h = std::max(drawable.y, 1);
    const double want = static_cast<double>(std::max(aspect.x, 1)) / std::max(aspect.y, 1);
    ViewRect view;
    // Wider than wanted means bars left and right. A 1920x1080 drawable with aspect 9:16 gives
    // width 1080 * 0.5625 = 607.5, rounded to 608, and x = (1920 - 608) / 2 = 656.
    if (static_cast<double>(w) / h > want) {
        view.height = h;
        view.width = std::clamp(static_cast<int>(std::lround(h * want)), 1, w);
    } else {
        view.width = w;
        view.height = std::clamp(static_cast<int>(std::lround(w / want)), 1, h);
    }
    view.x = (w - view.width) / 2;
    view.y = (h - view.height) / 2;
    return view;
}

glm::vec2 WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawable,
                         const ViewRect& view) {
    const glm::vec2 scale{
        static_cast<float>(drawable.x) / static_cast<float>(std::max(windowSize.x, 1)),
        static_cast<float>(drawable.y) / static_cast<float>(std::max(windowSize.y, 1))};
    const glm::vec2 pixel = windowPoint * scale;
    // The flip uses the full drawable height, before the view's offset is taken off, since view.y
    // counts from the framebuffer's bottom.
    const float fromBottom = static_cast<float>(drawable.y) - pixel.y;
    return {pixel.x - static_cast<float>(view.x), fromBottom - static_cast<float>(view.y)};
}

bool InsideView(glm::vec2 p, const ViewRect& view) {
    // Both borders count as inside, so x may equal view.width.
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(view.width) &&
           p.y <= static_cast<float>(view.height);
}

}  // namespace lotmerge::app::gfx
