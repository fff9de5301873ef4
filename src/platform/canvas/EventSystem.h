#pragma once
// Routes the primary pointer to the canvases, once per frame, right after the front end fed
// the pointer (input::Pointer::BeginFrame) and before the game reads it:
//   - a press over a raycast target of any enabled canvas (front canvas first) is the
//     canvas's: the gesture is claimed (input::Pointer::ClaimGesture), so the game's touch
//     input never sees it; a press anywhere else is left to the game;
//   - a press that starts on an interactable button shows it pressed while the pointer stays
//     over it, and a release over the same button clicks it.

#include <glm/vec2.hpp>

#include "platform/canvas/Canvas.h"
#include "platform/input/PointerFrame.h"
#include "platform/scene/Ref.h"

namespace lotmerge::canvas {

class EventSystem {
public:
    EventSystem() = delete;

    // Reads input::Pointer::Raw() and claims the gesture through input::Pointer.
    static void Process();
    // The topmost hit of all enabled canvases at a screen point (view pixels).
    static Hit RaycastAll(glm::vec2 screenPoint);
    // The button pressed now, if any.
    static Button* PressedButton() { return _pressed.Get(); }
    // Forgets the press (tests, a new run in the same process).
    static void Reset();

private:
    static void Release();
    static inline scene::Ref<Button> _pressed;
};

}  // namespace lotmerge::canvas
