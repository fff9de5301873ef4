#pragma once
// The primary pointer as the game reads it: the engine's mouse button 0, which a touch screen
// drives with its first finger. No other button or finger reaches the game.
//
// Positions are screen pixels of the game's view, origin at the bottom-left corner, x to the
// right and y up: (0, 0) is the bottom-left corner, Screen::Size() the top-right one. This is
// the convention of the camera's screen-point ray (ScreenRay.h) and of the canvas.
//
// A front end feeds one PointerFrame per frame, in the engine's input phase, before any
// scene object or system of that frame reads it. Main thread only.

#include <glm/vec2.hpp>

#include "platform/input/PointerFrame.h"

namespace lotmerge::input {

class Pointer {
public:
    Pointer() = delete;

    static glm::vec2 Position() { return _frame.position; }
    // The button went down during this frame.
    static bool PressedThisFrame() { return Open() && _frame.pressed; }
    // The button is down in this frame (also in the frame it went down).
    static bool Held() { return Open() && _frame.held; }
    // The button went up during this frame.
    static bool ReleasedThisFrame() { return Open() && _frame.released; }

    // For the rest of this frame the pointer reads as neither pressed, held nor released
    // (the splash-screen blocker swallows input this way). The next frame reads normally.
    static void ResetInputAxes() { _suppressed = true; }

    // The user-interface canvas takes the present gesture: from this frame until the frame
    // the button goes up (inclusive) the pointer reads as neither pressed, held nor released,
    // so a press on a button never reaches the game. Position still reads.
    static void ClaimGesture() { _claimed = true; }
    static bool GestureClaimed() { return _claimed; }
    // The frame as the front end fed it, claimed or suppressed or not (the canvas reads this).
    static const PointerFrame& Raw() { return _frame; }

    // The front end's feed: starts a frame with this state.
    static void BeginFrame(const PointerFrame& frame);
    // Back to the state before the first frame (tests, a new run in the same process).
    static void Reset();

private:
    static bool Open() { return !_suppressed && !_claimed; }

    static inline PointerFrame _frame{};
    static inline bool _suppressed = false;
    static inline bool _claimed = false;
};

}  // namespace lotmerge::input
