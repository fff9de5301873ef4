/*
 * Runs a Dear ImGui context over the game's window and shows figures read from the session and
 * from its own system timer. Events pass through ProcessEvent first, which tells the caller
 * whether to keep them from the game; Draw then builds and renders one ImGui frame. Draw also
 * attaches the timer to the ECS world, and the destructor detaches it. If the ImGui back ends did
 * not start, Draw does nothing.
 */
#include "app/overlay/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "app/GameSession.h"
#include "platform/ecs/World.h"

namespace lotmerge::app {

DevOverlay::DevOverlay(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's working folder
    ImGui::StyleColorsDark();
    // The window back end comes first and the renderer only if that worked. The string is the GLSL
    // version line for ImGui's own shaders.
    _initialised = ImGui_ImplSDL2_InitForOpenGL(window, glContext) &&
                   ImGui_ImplOpenGL3_Init("#version 330 core");
}

DevOverlay::~DevOverlay() {
    // The world holds a pointer to _timings, which is about to go, so it is taken back. The world
    // may already be gone, or may have been given another profiler, which is left alone.
    if (_timingAttached)
        if (ecs::World* world = ecs::World::DefaultGameObjectInjectionWorld())
            if (world->Profiler() == &_timings) world->SetProfiler(nullptr);
    if (_initialised) {
        // The back ends keep their state in the ImGui context, so they shut down before it is
        // destroyed.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

bool DevOverlay::ProcessEvent(const SDL_Event& event) {
    // Key repeats are left out, or holding F1 would make the overlay flicker.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
        _visible = !_visible;
        return true;
    }
    if (!_initialised) return false;
    // ImGui gets events even while hidden, so its idea of the mouse and keys is current when the
    // overlay is shown.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!_visible) return false;
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                       event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
    // Only mouse events are held back; apart from F1, keys still reach the game while the overlay
    // is open.
    return mouse && io.WantCaptureMouse;
}

void DevOverlay::Draw(const GameSession& session, double frameMicros, int drawnPrimitives) {
    if (!_initialised) return;
    // Systems are timed from the first frame the world exists on.
    if (!_timingAttached)
        if (ecs::World* world = ecs::World::DefaultGameObjectInjectionWorld()) {
            world->SetProfiler(&_timings);
            _timingAttached = true;
        }
    // A frame is begun and rendered even when hidden, just with no window in it. The back ends go
    // before ImGui::NewFrame because they supply its display size, elapsed time and input.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (_visible) {
        // Applies only the first time the window appears, so a player can drag it elsewhere for
        // the rest of the run.
        ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowBgAlpha(0.8f);
        // Passing _visible gives the window a close button that hides the overlay just as F1 does.
        // Begin returns false when the window is collapsed, and the text is then skipped.
        if (ImGui::Begin("lotmerge (F1)", &_visible, ImGuiWindowFlags_AlwaysAutoResize)) {
            const TickStatistics::Summary ticks = session.Ticks().Summarise();
            // Times are kept in microseconds: 16,667 shows as 16.67 ms and 60 fps. A frame time of
            // zero shows 0 fps instead of dividing by it.
            ImGui::Text("frame %.2f ms (%.0f fps)", frameMicros / 1000.0,
                        frameMicros > 0 ? 1e6 / frameMicros : 0.0);
            ImGui::Text("tick  %.3f ms  median %.3f  p99 %.3f  max %.3f",
                        session.Ticks().Last() / 1000.0, ticks.median / 1000.0, ticks.p99 / 1000.0,
                        ticks.max / 1000.0);
            const RunProgress progress = session.Progress();
            ImGui::Text("frames %d   game time %.1f s", session.FramesRun(), progress.gameSeconds);
            ImGui::Text("entities %zu   primitives drawn %d", progress.entities, drawnPrimitives);
            ImGui::Text("level %d   day %d   coins %lld", progress.levelIndex, progress.progressDay,
                        static_cast<long long>(progress.softCurrency));
            ImGui::Text("cars spawned %lld   parked %lld",
                        static_cast<long long>(progress.carsSpawned),
                        static_cast<long long>(progress.carsParked));
            ImGui::Text("errors logged %zu", session.ErrorsLogged());
            if (ImGui::CollapsingHeader("systems, last tick (slowest first)")) {
                // Sorted only while this section is unfolded. Names are string views with no
                // terminating null, hence the explicit length in the format.
                for (const auto& entry : _timings.Slowest(20))
                    ImGui::Text("%8.1f us  %.*s", entry.micros, static_cast<int>(entry.name.size()),
                                entry.name.data());
            }
            if (!progress.poolInUse.empty() &&
                ImGui::CollapsingHeader("pools in use", ImGuiTreeNodeFlags_DefaultOpen)) {
                for (const auto& [name, count] : progress.poolInUse)
                    ImGui::Text("%-24s %zu", name.c_str(), count);
            }
            // The section is left out when the session has no hub counter, and channels that were
            // never raised are not listed.
            if (const HubEventCounter* hub = session.HubEvents();
                hub && ImGui::CollapsingHeader("hub raises", ImGuiTreeNodeFlags_DefaultOpen)) {
                for (const auto& channel : hub->Channels())
                    if (channel.raised > 0)
                        ImGui::Text("%-24.*s %llu", static_cast<int>(channel.name.size()),
                                    channel.name.data(),
                                    static_cast<unsigned long long>(channel.raised));
            }
        }
        // ImGui needs End after each Begin, even one that returned false.
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace lotmerge::app
