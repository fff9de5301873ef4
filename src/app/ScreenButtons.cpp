#include "app/ScreenButtons.h"

#include <array>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/EventSystem.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::app {

std::optional<glm::vec2> ScreenButtons::Where(std::string_view name) {
    // Most frames show none of the buttons asked for: a look at the enabled buttons settles
    // that without walking every canvas's tree.
    if (!canvas::Button::AnyInteractableNamed(name)) return std::nullopt;
    for (canvas::Canvas* c : canvas::Canvas::AllCanvases()) {
        canvas::Button* button = c->FindButton(name);
        if (!button || !button->IsInteractableNow()) continue;
        c->Layout();
        const canvas::RectTransform* rect = button->Object().GetComponent<canvas::RectTransform>();
        if (!rect) continue;
        const glm::vec2 centre = c->ScreenRectOf(*rect).Center();
        // Only when a tap there reaches this button, not a screen in front of it.
        if (canvas::EventSystem::RaycastAll(centre).button == button) return centre;
    }
    return std::nullopt;
}

bool ScreenButtons::Tap(input::PointerEvents& pointer, std::string_view name) {
    const std::optional<glm::vec2> at = Where(name);
    if (!at) return false;
    pointer.Press(*at);
    pointer.Release(*at);
    return true;
}

void AutoPresser::Feed() {
    static constexpr std::array<std::string_view, 3> kButtons{"Play", "Continue", "Restart"};
    if (_pointer.IsDown()) return;
    std::string_view ready;
    for (std::string_view name : kButtons)
        if (ScreenButtons::Where(name)) {
            ready = name;
            break;
        }
    if (ready.empty()) {
        _waitingFor.clear();
        _framesSeen = 0;
        return;
    }
    if (ready != _waitingFor) {
        _waitingFor = std::string(ready);
        _framesSeen = 0;
    }
    if (++_framesSeen < kDwellFrames) return;
    if (ScreenButtons::Tap(_pointer, ready)) ++_presses;
    _waitingFor.clear();
    _framesSeen = 0;
}

}  // namespace lotmerge::app
