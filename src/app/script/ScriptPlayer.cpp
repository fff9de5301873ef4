#include "app/script/ScriptPlayer.h"

#include <utility>

#include "platform/log/Log.h"

namespace lotmerge::app {

ScriptPlayer::ScriptPlayer(PointerScript script, input::PointerEvents& pointer,
                           ButtonPresser pressButton)
    : _script(std::move(script)), _pointer(pointer), _pressButton(std::move(pressButton)) {}

void ScriptPlayer::Feed(int frameIndex) {
    using Kind = ScriptEvent::Kind;
    while (_next < _script.events.size() && _script.events[_next].frame <= frameIndex) {
        const ScriptEvent& e = _script.events[_next++];
        switch (e.kind) {
            case Kind::Press:
                _pointer.Press(e.position);
                break;
            case Kind::Move:
                _pointer.Move(e.position);
                break;
            case Kind::Release:
                _pointer.Release(e.position);
                break;
            case Kind::Button:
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
