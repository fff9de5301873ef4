/*
 * Replays a parsed script through one cursor, _next, that only moves forward. Feed passes each
 * event that has come due to the shared PointerEvents object or, for buttons, to the callback, in
 * list order. The events must already be sorted by frame, because the loop stops at the first one
 * still in the future.
 */
#include "app/script/ScriptPlayer.h"

#include <utility>

#include "platform/input/Screen.h"
#include "platform/log/Log.h"

namespace lotmerge::app {

ScriptPlayer::ScriptPlayer(PointerScript script, input::PointerEvents& pointer,
                           ButtonPresser pressButton)
    : _script(std::move(script)), _pointer(pointer), _pressButton(std::move(pressButton)) {}

void ScriptPlayer::Feed(int frameIndex) {
    using Kind = ScriptEvent::Kind;
    // Scripts are written for the 540 x 960 screen; a larger or smaller view (a window of
    // another size) gets the same points of the picture.
    const glm::vec2 scale =
        glm::vec2(input::Screen::Size()) / glm::vec2(input::Screen::kDefaultSize);
    // The test is <= and not ==, so a frame index that was skipped still gets its events, late but
    // in order.
    while (_next < _script.events.size() && _script.events[_next].frame <= frameIndex) {
        const ScriptEvent& e = _script.events[_next++];
        switch (e.kind) {
            case Kind::Press:
                _pointer.Press(e.position * scale);
                break;
            case Kind::Move:
                _pointer.Move(e.position * scale);
                break;
            case Kind::Release:
                _pointer.Release(e.position * scale);
                break;
            case Kind::Button:
                // An empty callback counts as a miss; it is tested first because calling an empty
                // std::function throws.
                if (!_pressButton || !_pressButton(e.button)) {
                    ++_missedButtons;
                    log::Error("PointerScript:: {}:{}: no button named '{}' on the screen",
                               _script.source, e.line, e.button);
                }
                break;
        }
    }
}

}  // namespace lotmerge::app
