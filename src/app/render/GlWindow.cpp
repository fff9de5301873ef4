/*
 * Opens an SDL window with an OpenGL context and ties the life of SDL's video subsystem to it.
 * Create starts the subsystem, sets the context attributes, makes at most two attempts at a window
 * and context, and hands both to a GlWindow whose destructor releases them in reverse order. The
 * size queries and Swap work on the handle Create stored.
 */
#include "app/render/GlWindow.h"

#include <SDL.h>

#include <fmt/format.h>

namespace lotmerge::app::gfx {

std::unique_ptr<GlWindow> GlWindow::Create(const Options& options, std::string& error) {
    // The front end handles SIGINT and SIGTERM itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("no video device: {}", SDL_GetError());
        return nullptr;
    }
    // With no display SDL falls back to a driver that shows nothing; a window someone is to
    // see needs a real one, unless SDL_VIDEODRIVER asks for exactly that driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (options.visible && driver &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        error = fmt::format("no display (only SDL's {} video driver is available)", driver);
        // No GlWindow exists yet to quit the subsystem, so this return has to balance the
        // SDL_InitSubSystem above by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* sdlWindow = nullptr;
    SDL_GLContext context = nullptr;
    int samples = 1;
    // Multisampled first; a driver without it gets the plain framebuffer.
    for (const int want : {options.multisample ? 4 : 0, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, want > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, want);
        sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y, flags);
        if (!sdlWindow) {
            error = fmt::format("cannot open a window: {}", SDL_GetError());
            continue;
        }
        context = SDL_GL_CreateContext(sdlWindow);
        if (context) {
            samples = want > 0 ? want : 1;
            break;
        }
        // The message is fetched before the window is destroyed, because later SDL calls may
        // replace it. The next attempt needs a new window, as the sample count belongs to the
        // window's pixel format; the null keeps the destructor from destroying this one again.
        error = fmt::format("no OpenGL 3.3 core context: {}", SDL_GetError());
        SDL_DestroyWindow(sdlWindow);
        sdlWindow = nullptr;
    }
    // The window owns the video subsystem from here: its destructor quits it.
    std::unique_ptr<GlWindow> window(new GlWindow());
    window->_window = sdlWindow;
    window->_context = context;
    window->_samples = samples;
    // Returning here destroys `window`: its destructor skips the null handles and still quits the
    // video subsystem.
    if (!context) return nullptr;
    SDL_GL_MakeCurrent(window->_window, window->_context);
    // The swap interval applies to the current context, hence the call above. _vsync records what
    // the driver accepted, not just what was asked for.
    window->_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return window;
}

GlWindow::~GlWindow() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 GlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace lotmerge::app::gfx
