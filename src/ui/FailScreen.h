#pragma once
// Shown when the level fails: "Level N failed!" and, revealed by a second tweener, Restart and
// back-to-lobby. Both rebuild the level (LoadLevel) and ask for the rate-us prompt, which
// leads to the lobby; back-to-lobby first clears the day's saved cars.

#include <string>

#include "ui/ScreenBase.h"

namespace lotmerge::UI {

class FailScreen : public ScreenBase {
public:
    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;

private:
    void Toggle(bool state);
    void SetupState();
    void ReloadLevel();
    void GoToLobby();
    void Hide();

    scene::Ref<canvas::Text> _levelFailedText;
    std::string _levelFailedStr = "Level {0} failed!";
    scene::Ref<Tweening::ABTweener> _noThanksTweener;
    scene::Ref<canvas::Button> _restartBtn;
    scene::Ref<canvas::Button> _backToLobbyBtn;
};

}  // namespace lotmerge::UI
