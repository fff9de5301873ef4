#pragma once
// Plays a pointer script into the frame's pointer events: called once per frame, in the
// engine's input phase before the pointer state is taken, with the index of the frame
// (0 for the run's first frame). Positions are scaled from the 540 x 960 screen the script is
// written for to the current screen size.

#include <cstddef>
#include <functional>
#include <string>

#include "app/script/PointerScript.h"
#include "platform/input/PointerEvents.h"

namespace lotmerge::app {

class ScriptPlayer {
public:
    // Presses the named user-interface button; false when no such button is on screen.
    using ButtonPresser = std::function<bool(const std::string& name)>;

    ScriptPlayer(PointerScript script, input::PointerEvents& pointer, ButtonPresser pressButton);

    // Applies every event due at or before `frameIndex` that has not been applied yet.
    void Feed(int frameIndex);
    bool Finished() const { return _next >= _script.events.size(); }
    // Button presses that found no button (each is logged as an error).
    std::size_t MissedButtons() const { return _missedButtons; }

private:
    PointerScript _script;
    input::PointerEvents& _pointer;
    ButtonPresser _pressButton;
    std::size_t _next = 0;
    std::size_t _missedButtons = 0;
};

}  // namespace lotmerge::app
