#pragma once
// An SDL2 window with an OpenGL 3.3 core context. Hidden windows serve offscreen rendering:
// with SDL_VIDEODRIVER=offscreen no X server is needed (EGL with Mesa's software renderer).

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace lotmerge::app::gfx {

class GlWindow {
public:
    struct Options {
        std::string title = "lotmerge (Space starts the day, F1 shows the overlay)";
        glm::ivec2 size{540, 960};  // window units
        bool visible = true;
        bool resizable = true;
        bool vsync = true;
        // 4x where the driver offers it. The game leaves it off: its renderer multisamples
        // through a framebuffer of its own, which it can drop when frames run long.
        bool multisample = false;
    };

    // Null (and `error` set, one line) when there is no video device or no GL 3.3 context.
    static std::unique_ptr<GlWindow> Create(const Options& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Window() const { return _window; }
    void* Context() const { return _context; }
    // The framebuffer's size in pixels (may differ from the window's on high-density screens).
    glm::ivec2 DrawableSize() const;
    // The window's size in window units (what mouse events use).
    glm::ivec2 WindowSize() const;
    void Swap();
    bool HasVsync() const { return _vsync; }
    // Samples per pixel of the window's framebuffer (1: no multisampling).
    int Samples() const { return _samples; }

private:
    GlWindow() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    int _samples = 1;
};

}  // namespace lotmerge::app::gfx
