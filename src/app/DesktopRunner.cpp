/*
 * Runs the game in a window. RunDesktop creates the window, renderer and devices, then hands over
 * to DesktopLoop, whose Run repeats one cycle: take the events, fit the view to the window, run
 * the session's frame, draw it, and wait out the rest of the frame's time. Mouse positions pass
 * through the current view rectangle on their way to the session's pointer. After the loop the
 * session is told to quit and is stopped, and only then is the report written. Output failures and
 * an unmet --until are gathered in _status.
 */
#include "app/DesktopRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/GameSession.h"
#include "app/GameView.h"
#include "app/QuitSignals.h"
#include "app/devices/DesktopStore.h"
#include "app/devices/MixerAudioBackend.h"
#include "app/devices/PluggedDevices.h"
#include "app/devices/RumbleHaptics.h"
#include "app/overlay/DevOverlay.h"
#include "app/render/CanvasRenderer.h"
#include "app/render/Gl.h"
#include "app/render/GlWindow.h"
#include "app/render/Letterbox.h"
#include "app/render/QualityGovernor.h"
#include "app/render/RenderTarget.h"
#include "app/render/Renderer.h"
#include "app/render/Screenshot.h"
#include "app/report/RunReport.h"
#include "app/report/RunUntil.h"
#include "app/report/TickStatistics.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Screen.h"
#include "platform/log/Log.h"

namespace lotmerge::app {

namespace {

// Longest frame the game is told about: a window drag or a debugger stop is not game time.
constexpr double kMaxFrameSeconds = 0.25;

// The desktop devices, for the life of the window.
using DesktopDevices = PluggedDevices<MixerAudioBackend, RumbleHaptics>;

// Options, window and renderer are borrowed and must outlive the loop; the session, the overlay
// and the measurements are its own.
class DesktopLoop {
public:
    DesktopLoop(const RunOptions& options, gfx::GlWindow& window, gfx::Renderer& renderer)
        : _options(options),
          _window(window),
          _renderer(renderer),
          _overlay(window.Window(), window.Context()),
          _session(options),
          _until(options) {}

    int Run();

private:
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    glm::vec2 ToScreen(int x, int y) const;
    void DrawFrame(double frameMicros);

    const RunOptions& _options;
    gfx::GlWindow& _window;
    gfx::Renderer& _renderer;
    gfx::CanvasRenderer _canvasRenderer;
    DevOverlay _overlay;
    GameSession _session;
    gfx::DrawList _view;
    // Where the game's picture lies in the window. It is refitted after the events of a cycle are
    // handled, so a click is converted with the rectangle of the picture that was on display.
    gfx::ViewRect _viewRect;
    TickStatistics _drawMicros;
    TickStatistics _drawMicrosWithParticles;  // the frames that drew effects
    // The budget is one frame at 60 a second in microseconds, about 16,667.
    gfx::QualityGovernor _quality{1e6 / 60.0};
    RunUntil _until;
    bool _ending = false;  // --until is satisfied: this frame is the last
    bool _running = true;
    bool _minimised = false;
    int _status = 0;
};

// Takes both sizes because SDL reports the mouse in window units, while the view lies in drawable
// pixels, and on high-density displays the two differ.
glm::vec2 DesktopLoop::ToScreen(int x, int y) const {
    return gfx::WindowToScreen({static_cast<float>(x), static_cast<float>(y)}, _window.WindowSize(),
                               _window.DrawableSize(), _viewRect);
}

// _minimised keeps pause and resume in pairs: a repeated minimise pauses once, and a restore or
// maximise of a window that was not minimised does not resume a game that was never paused here.
void DesktopLoop::HandleWindowEvent(const SDL_WindowEvent& event) {
    engine::Engine& engine = _session.Engine();
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine.SetFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!_minimised) engine.SetPause(true);
            _minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (_minimised) engine.SetPause(false);
            _minimised = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            _running = false;
            break;
        default:
            break;
    }
}

void DesktopLoop::HandleEvent(const SDL_Event& event) {
    // The overlay sees each event first, and one it takes for itself does not reach the game.
    if (_overlay.ProcessEvent(event)) return;
    input::PointerEvents& pointer = _session.Pointer();
    switch (event.type) {
        case SDL_QUIT:
            _running = false;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _session.Engine().SetPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _session.Engine().SetPause(false);
            break;
        // Touch screens arrive here too: SDL turns the first finger into the left button.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                const glm::vec2 p = ToScreen(event.button.x, event.button.y);
                // A press on the bars beside the view is no press on the game.
                if (gfx::InsideView(p, _viewRect)) pointer.Press(p);
            }
            break;
        // Unlike a press, a release is passed on wherever it happens: a drag that started in the
        // view and ended on the bars must still let go.
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                pointer.Release(ToScreen(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            pointer.Move(ToScreen(event.motion.x, event.motion.y));
            break;
        default:
            break;
    }
}

// Draws a frame the session has already run. Scene and canvas come first, then the optional
// screenshot, then the overlay, which is drawn on the window after the picture was taken.
void DesktopLoop::DrawFrame(double frameMicros) {
    const glm::ivec2 drawable = _window.DrawableSize();
    BuildGameView(_session.Scene(), _view);
    gfx::RenderTarget::BindDefault();
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clears the whole drawable, not just the view, and that is what makes the bars black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    _renderer.Render(_view, _viewRect);
    _canvasRenderer.Draw(_viewRect);

    // The session has already counted the frame being drawn, so its index from 0 is one less:
    // after the first RunFrame it is 0.
    const int frameIndex = _session.FramesRun() - 1;
    // Without a chosen frame the last one is taken: index 599 in a run of 600, or the frame that
    // satisfied --until. With no limit the comparison is with -1, which no frame index equals.
    const bool shotNow = _options.screenshotFrame
                             ? frameIndex == *_options.screenshotFrame
                             : _ending || frameIndex == _options.FrameLimit().value_or(0) - 1;
    if (!_options.screenshotPath.empty() && shotNow) {
        std::string error;
        if (!gfx::TakeScreenshot(_renderer, _view, input::Screen::kDefaultSize,
                                 _options.screenshotPath, error, &_canvasRenderer)) {
            std::fprintf(stderr, "lotmerge: %s\n", error.c_str());
            // A failed picture is noted in the exit status, but the run goes on.
            _status = 1;
        }
        // The screenshot is made at the default size, so the viewport is set back to the window's
        // before the overlay draws.
        glViewport(0, 0, drawable.x, drawable.y);
    }
    _overlay.Draw(_session, frameMicros, static_cast<int>(_renderer.LastPrimitiveCount()));
    _window.Swap();
}

// A failed start returns at once with the session's own status, without a report.
int DesktopLoop::Run() {
    if (!_session.Start()) {
        std::fprintf(stderr, "lotmerge: %s\n", _session.StartupFailure().c_str());
        return _session.StartupExitStatus();
    }
    const std::optional<int> limit = _options.FrameLimit();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // No frame has been measured before the first one, so it is told a sixtieth of a second.
    double deltaSeconds = 1.0 / 60.0;
    while (_running) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            HandleEvent(event);
        if (QuitSignals::Requested()) _running = false;
        if (!_running) break;
        if (_minimised) {
            // Nothing to show: wait for the window to come back without spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            // The clock is moved along during the wait, or the first frame after coming back would
            // count the minimised time as its own length. The waiting call is given no event to
            // fill, so what woke it stays queued for the poll above.
            last = SDL_GetPerformanceCounter();
            continue;
        }

        // The size has to be set before the session's frame, since the game and the pointer script
        // or bot work in this frame's screen pixels.
        _viewRect = gfx::FitView(_window.DrawableSize(), input::Screen::kDefaultSize);
        input::Screen::SetSize({_viewRect.width, _viewRect.height});
        _session.RunFrame(static_cast<float>(deltaSeconds));
        // Judged between running and drawing, because DrawFrame needs to know whether this is the
        // last picture.
        _ending = _until.Done(_session.HubEvents());
        const Uint64 drawStart = SDL_GetPerformanceCounter();
        DrawFrame(deltaSeconds * 1e6);
        const double drawMicros =
            static_cast<double>(SDL_GetPerformanceCounter() - drawStart) / frequency * 1e6;
        _drawMicros.Add(drawMicros);
        if (!_view.particles.empty()) _drawMicrosWithParticles.Add(drawMicros);

        // Some drivers accept a swap interval without waiting for the display: cap anyway.
        const int target = _session.Engine().TargetFrameRate();
        // Measured before the delay below, so the governor judges the work of the frame and not
        // the time slept to keep the rate.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
        if (_quality.Observe(spent * 1e6)) {
            _renderer.SetQuality(_quality.Quality());
            log::Info(
                "Renderer:: frames run long; drawing without shadows and multisampling from now "
                "on");
        }
        // At a target of 60 with 10 ms spent, about 6.7 ms remain and the delay is 6, rounded down
        // so as not to ask for too much. Remainders of a millisecond or less are not slept, and a
        // target of zero or below means no cap.
        if (target > 0) {
            const double wait = 1.0 / target - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // Includes the sleep, so the game is told the real time between frames. A stall of three
        // seconds reaches it as 0.25.
        deltaSeconds = std::min(static_cast<double>(now - last) / frequency, kMaxFrameSeconds);
        last = now;
        if (limit && _session.FramesRun() >= *limit) _running = false;
        if (_ending) _running = false;
    }
    // Quitting counts as losing focus, so the profile saves before the world goes.
    _session.Engine().RequestQuit();
    _session.Stop();
    // A run that ended before the awaited channel was raised often enough fails, whatever ended
    // it. The counts can still be read here because the session keeps its counter after Stop.
    if (_until.Active() && !_until.Reached()) {
        std::fprintf(stderr, "lotmerge: %s\n",
                     _until.Shortfall(_session.HubEvents(), _session.FramesRun()).c_str());
        _status = 1;
    }

    // Made after Stop, when the session's Progress() gives the final snapshot with the quit
    // already settled.
    if (!_options.reportPath.empty()) {
        nlohmann::ordered_json report = BuildRunReport(_session);
        // Drawing and presenting one frame, wall clock (the window's own cost beside the tick).
        const TickStatistics::Summary draw = _drawMicros.Summarise();
        report["draw_us"] = {{"median", draw.median}, {"p99", draw.p99}, {"max", draw.max}};
        report["render_quality"] =
            _renderer.GetQuality() == gfx::Renderer::Quality::Full ? "full" : "fast";
        // The same over the frames that drew particles, and how many of them there were.
        const TickStatistics::Summary effects = _drawMicrosWithParticles.Summarise();
        report["draw_us_with_particles"] = {{"frames", _drawMicrosWithParticles.Count()},
                                            {"median", effects.median},
                                            {"p99", effects.p99},
                                            {"max", effects.max}};
        std::string error;
        if (!WriteRunReport(report, _options.reportPath, error)) {
            std::fprintf(stderr, "lotmerge: %s\n", error.c_str());
            _status = 1;
        }
    }
    return _status;
}

}  // namespace

// Order matters: the renderer needs the window's OpenGL context, and the loop uses everything
// declared before it. Destruction runs backwards, so the session inside the loop goes first and
// the window last.
int RunDesktop(const RunOptions& options) {
    QuitSignals::Install();
    std::string error;
    const auto window = gfx::GlWindow::Create({}, error);
    if (!window) {
        std::fprintf(stderr, "lotmerge: %s (without a display, run with --headless)\n",
                     error.c_str());
        return 1;
    }
    std::unique_ptr<gfx::Renderer> renderer;
    try {
        renderer = std::make_unique<gfx::Renderer>();
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "lotmerge: %s\n", e.what());
        return 1;
    }
    // Named objects rather than temporaries, so that they stay alive until the loop has returned.
    const DesktopDevices devices;
    const DesktopStore storePage;
    DesktopLoop loop(options, *window, *renderer);
    return loop.Run();
}

}  // namespace lotmerge::app
