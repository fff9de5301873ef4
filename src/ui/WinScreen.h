#pragma once
// Shown one second after the level is won: "Level N completed!" and the reward; Continue
// credits it and goes to the lobby and the next level (RequestLobbyTransition, then
// LoadLevel); back-to-lobby leaves the reward unallocated and asks for the rate-us prompt,
// which leads to the lobby.

#include "ui/RewardScreen.h"

namespace lotmerge::UI {

class WinScreen : public RewardScreen {
public:
    WinScreen() { _titleFormat = "Level {0} completed!"; }

    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;
    std::string Title() const override;
    void Transition() override;
    std::string_view ScreenName() const override { return "WinScreen"; }

private:
    void BackToLobbyBtn();

    float _delayBeforeDisplay = 1.0f;
    scene::Ref<canvas::Button> _backToLobbyBtn;
};

}  // namespace lotmerge::UI
