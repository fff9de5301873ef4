#pragma once
// The developer overlay (Dear ImGui), toggled with F1: frame and tick times, the time of each
// system in the last tick, entity count, pools in use and the event-hub raises so far. Drawn over
// the game's view; while it is shown and the mouse is over one of its windows, the mouse does not
// reach the game.

#include <string>

#include "app/overlay/SystemTimings.h"

union SDL_Event;
struct SDL_Window;

namespace lotmerge::app {

class GameSession;

class DevOverlay {
public:
    DevOverlay(SDL_Window* window, void* glContext);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // Hands the event to ImGui; true when the overlay took it (F1, or mouse over its window).
    bool ProcessEvent(const SDL_Event& event);
    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

    // Draws the overlay into the bound default framebuffer (after the game's view).
    void Draw(const GameSession& session, double frameMicros, int drawnPrimitives);

private:
    SystemTimings _timings;
    bool _timingAttached = false;
    bool _visible = false;
    bool _initialised = false;
};

}  // namespace lotmerge::app
