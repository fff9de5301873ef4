#pragma once
// The on-screen buttons as a player reaches them: by the name of their object, pressed
// through the same pointer a person uses (a tap at the button's centre), and only when the
// button is shown, interactable and the topmost thing at that point.
//
// AutoPresser is the hand of --autostart and --bot: once a frame it taps the first of its
// buttons that has been pressable for a moment (the lobby's Play, a screen's Continue, the
// failed level's Restart), unless the pointer is held.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/PointerEvents.h"

namespace lotmerge::app {

class ScreenButtons {
public:
    // The screen point (the game's pixels) a tap on the named button lands on; none when no
    // such button is shown and pressable there now.
    static std::optional<glm::vec2> Where(std::string_view name);
    // Presses and releases the pointer on the button within this frame; false when it is not
    // there to press.
    static bool Tap(input::PointerEvents& pointer, std::string_view name);
};

class AutoPresser {
public:
    // Frames a button is pressable before it is pressed: two seconds at 60 frames a second,
    // as long as a player takes to read the screen.
    static constexpr int kDwellFrames = 120;

    explicit AutoPresser(input::PointerEvents& pointer) : _pointer(pointer) {}

    // One frame, in the input phase before the pointer state is taken.
    void Feed();
    std::size_t Presses() const { return _presses; }

private:
    input::PointerEvents& _pointer;
    std::string _waitingFor;
    int _framesSeen = 0;
    std::size_t _presses = 0;
};

}  // namespace lotmerge::app
