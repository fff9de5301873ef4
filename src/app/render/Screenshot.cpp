/*
 * Draws the list and then the canvases into an offscreen target, reads the pixels back and hands
 * them to the PNG writer.
 */
#include "app/render/Screenshot.h"

#include <stdexcept>

#include "app/render/Png.h"
#include "app/render/RenderTarget.h"

namespace lotmerge::app::gfx {

bool TakeScreenshot(Renderer& renderer, const DrawList& list, glm::ivec2 size,
                    const std::string& path, std::string& error, CanvasRenderer* canvas) {
    try {
        const RenderTarget target(size);
        target.Bind();
        renderer.Render(list, {0, 0, size.x, size.y});
        if (canvas) canvas->Draw({0, 0, size.x, size.y});
        const auto pixels = target.ReadPixels();
        RenderTarget::BindDefault();
        return WritePng(path, size, pixels, error);
    } catch (const std::runtime_error& e) {
        // The exception may come after Bind, and later drawing must not land in the offscreen
        // target.
        RenderTarget::BindDefault();
        error = std::string("cannot render the screenshot: ") + e.what();
        return false;
    }
}

}  // namespace lotmerge::app::gfx
