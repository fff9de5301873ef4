/*
 * Drives a GameSession through a bounded number of fixed-length frames and turns the outcome into
 * a JSON report and an exit status. The offscreen GL context is opened first, and only when a
 * screenshot is wanted; then the recording devices are plugged in and the session starts. Each
 * pass of the loop runs a frame, logs its checksums, asks whether the run's goal is reached and
 * takes the shot if it is due. The session is stopped before the report is built from it.
 */
#include "app/HeadlessRunner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/GameSession.h"
#include "app/GameView.h"
#include "app/QuitSignals.h"
#include "app/devices/PluggedDevices.h"
#include "app/render/CanvasRenderer.h"
#include "app/render/GlWindow.h"
#include "app/render/Renderer.h"
#include "app/render/Screenshot.h"
#include "app/report/RunReport.h"
#include "app/report/RunUntil.h"
#include "app/report/WorldChecksums.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/ecs/World.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/input/Screen.h"

namespace lotmerge::app {

namespace {

// The GL context of a headless screenshot: a hidden window that is never shown.
struct OffscreenRendering {
    // Members are destroyed in reverse order, so the window, which owns the GL context, must stay
    // first: the two renderers then go while the context still exists.
    std::unique_ptr<gfx::GlWindow> window;
    std::unique_ptr<gfx::Renderer> renderer;
    std::unique_ptr<gfx::CanvasRenderer> canvas;
};

// Returns null with the reason in `error`, whether the window could not be created or a renderer
// threw a runtime_error while being built. The window comes first because the renderers need its
// GL context.
std::unique_ptr<OffscreenRendering> OpenOffscreen(glm::ivec2 size, std::string& error) {
    auto offscreen = std::make_unique<OffscreenRendering>();
    gfx::GlWindow::Options options;
    options.size = size;
    options.visible = false;
    options.resizable = false;
    options.vsync = false;
    offscreen->window = gfx::GlWindow::Create(options, error);
    if (!offscreen->window) return nullptr;
    try {
        offscreen->renderer = std::make_unique<gfx::Renderer>();
        offscreen->canvas = std::make_unique<gfx::CanvasRenderer>();
    } catch (const std::runtime_error& e) {
        error = e.what();
        return nullptr;
    }
    return offscreen;
}

// A headless run hears and feels nothing, but its sounds play out on the game clock, so audio
// players finish and return to their pool as they would on a device.
using RecordingDevices = PluggedDevices<audio::RecordingAudioBackend, haptics::RecordingHaptics>;

}  // namespace

int RunHeadless(const RunOptions& options) {
    QuitSignals::Install();
    const int frames = options.FrameLimit().value_or(RunOptions::kDefaultHeadlessFrames);
    const glm::ivec2 screen = input::Screen::kDefaultSize;
    input::Screen::SetSize(screen);

    int status = 0;
    std::unique_ptr<OffscreenRendering> offscreen;
    const bool wantShot = !options.screenshotPath.empty();
    // Opened before the session, so a machine that cannot render fails here without starting the
    // game.
    if (wantShot) {
        std::string error;
        offscreen = OpenOffscreen(screen, error);
        if (!offscreen) {
            std::fprintf(stderr, "lotmerge: cannot take the screenshot: %s\n", error.c_str());
            return 1;
        }
    }

    // Declared before the session, so it is destroyed after it and the devices stay plugged in for
    // the session's whole life, on the early returns too.
    const RecordingDevices devices;
    GameSession session(options);
    if (!session.Start()) {
        std::fprintf(stderr, "lotmerge: %s\n", session.StartupFailure().c_str());
        return session.StartupExitStatus();
    }
    ChecksumLog checksums;
    if (!options.checksumsPath.empty()) {
        std::string error;
        if (!checksums.Open(options.checksumsPath, error)) {
            std::fprintf(stderr, "lotmerge: %s\n", error.c_str());
            session.Stop();
            return 2;
        }
    }
    gfx::DrawList view;
    nlohmann::ordered_json shot;
    RunUntil until(options);
    for (int frame = 0; frame < frames && !QuitSignals::Requested(); ++frame) {
        session.RunFrame(options.fixedDelta);
        // The checksums are taken after the frame has run, so row `frame` describes the state that
        // frame left behind. A session without a scene logs an empty scene checksum.
        if (checksums.IsOpen())
            if (ecs::World* world = session.World())
                checksums.Write(
                    frame, ecs::ChecksumOf(world->EntityManager()),
                    session.Scene() ? scene::ChecksumOf(*session.Scene()) : scene::SceneChecksum{},
                    PeekRandomDraw());
        const bool ending = until.Done(session.HubEvents());
        // Without --at-frame the shot is of the run's last frame, however the run ends.
        const bool shotNow = options.screenshotFrame ? frame == *options.screenshotFrame
                                                     : ending || frame == frames - 1;
        if (wantShot && shotNow) {
            BuildGameView(session.Scene(), view);
            std::string error;
            if (!gfx::TakeScreenshot(*offscreen->renderer, view, screen, options.screenshotPath,
                                     error, offscreen->canvas.get())) {
                std::fprintf(stderr, "lotmerge: %s\n", error.c_str());
                status = 1;
            }
            // At most one shot is taken per run, and nothing before it in the loop touches
            // `status`, so zero here means that the image was written.
            shot = {{"path", options.screenshotPath},
                    {"frame", frame},
                    {"width", screen.x},
                    {"height", screen.y},
                    {"primitives", view.primitives.size()},
                    {"written", status == 0}};
        }
        // Leaves only after the shot, so the frame that reached the goal can still be captured.
        if (ending) break;
    }
    session.Stop();
    // A goal that was asked for but not reached fails the run, even though the frames themselves
    // ran normally.
    if (until.Active() && !until.Reached()) {
        std::fprintf(stderr, "lotmerge: %s\n",
                     until.Shortfall(session.HubEvents(), session.FramesRun()).c_str());
        status = 1;
    }
    if (std::string error; !checksums.Close(error)) {
        std::fprintf(stderr, "lotmerge: %s\n", error.c_str());
        status = 2;
    }

    nlohmann::ordered_json report = BuildRunReport(session);
    // `shot` is still null when the loop ended before the requested frame, as with --at-frame 500
    // in a 300-frame run; the report then says only that nothing was written.
    if (wantShot)
        report["screenshot"] = shot.is_null() ? nlohmann::ordered_json{{"written", false}} : shot;
    if (!options.reportPath.empty()) {
        std::string error;
        if (!WriteRunReport(report, options.reportPath, error)) {
            std::fprintf(stderr, "lotmerge: %s\n", error.c_str());
            status = 1;
        }
    }
    std::printf("%s\n", report.dump(2).c_str());
    // Output is buffered, so a full disk or closed pipe may show only at the flush; ferror also
    // catches a failure from the print itself.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "lotmerge: cannot write the report to the standard output: %s\n",
                     std::strerror(errno));
        status = 1;
    }
    return status;
}

}  // namespace lotmerge::app
