#include "platform/canvas/EventSystem.h"

#include "platform/input/Pointer.h"

namespace lotmerge::canvas {

Hit EventSystem::RaycastAll(glm::vec2 screenPoint) {
    for (Canvas* canvas : Canvas::AllCanvases())
        if (Hit hit = canvas->Raycast(screenPoint)) return hit;
    return {};
}

void EventSystem::Release() {
    if (Button* b = _pressed.Get()) b->SetPressed(false);
    _pressed.Reset();
}

void EventSystem::Reset() {
    Release();
}

void EventSystem::Process() {
    const input::PointerFrame& f = input::Pointer::Raw();
    if (f.pressed) {
        // A new gesture (one that went up again in this frame too is a tap).
        Release();
        const Hit hit = RaycastAll(f.position);
        if (!hit) return;
        input::Pointer::ClaimGesture();
        if (!hit.button || !hit.button->IsInteractableNow()) return;
        _pressed = scene::Ref<Button>(*hit.button);
        hit.button->SetPressed(true);
        if (f.held) return;
    }
    Button* pressed = _pressed.Get();
    if (!pressed) return;
    const bool over = RaycastAll(f.position).button == pressed;
    if (f.held) {
        // Pressed look only while the pointer stays over the button.
        pressed->SetPressed(over);
        return;
    }
    Release();
    if (over && f.released) pressed->Click();
}

}  // namespace lotmerge::canvas
