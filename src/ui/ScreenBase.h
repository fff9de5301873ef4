#pragma once
// What the five screens share: a root object, a two-state fader that shows (B) and hides (A)
// it, a coin counter, whether the screen counts as shown (its buttons do nothing while it does
// not), and button wiring. Every subscription a screen makes is disposed when it is destroyed.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/canvas/Button.h"
#include "platform/canvas/Text.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "support/tweeners/ABTweener.h"
#include "ui/SoftCurrencyPanel.h"

namespace lotmerge::UI {

// How often each screen was shown since the last reset, for the run report.
class ScreenCounts {
public:
    ScreenCounts() = delete;
    static constexpr std::array<std::string_view, 5> Names{
        "LobbyScreen", "GameScreen", "DayCompleteScreen", "WinScreen", "FailScreen"};
    static std::uint64_t Shown(std::string_view screen);
    static void CountShown(std::string_view screen);
    static void Reset() { _counts.fill(0); }

private:
    static inline std::array<std::uint64_t, Names.size()> _counts{};
};

class ScreenBase : public scene::Component {
public:
    bool IsActive() const { return _isActive; }
    scene::SceneObject* Root() const { return _root.Get(); }

protected:
    void DoA();
    void DoB();
    void ForceA();
    void SetRootActive(bool active);
    // Calls `handler` on each click of `button` (nothing without one) until destruction.
    void OnClick(const scene::Ref<canvas::Button>& button, std::function<void()> handler);
    static void SetText(const scene::Ref<canvas::Text>& text, std::string value);
    void SetInteractable(const scene::Ref<canvas::Button>& button, bool interactable);
    // The fields every screen may have: "root", "fadeTweener", "softCurrencyPanel".
    void ReadScreenFields(scene::FieldReader& f);

    scene::Ref<scene::SceneObject> _root;
    scene::Ref<Tweening::ABTweener> _fadeTweener;
    scene::Ref<SoftCurrencyPanel> _softCurrencyPanel;
    bool _isActive = false;
};

// `format` with its first "{0}" replaced by the decimal text of `value`.
std::string FormatNumber(std::string_view format, std::int64_t value);

}  // namespace lotmerge::UI
