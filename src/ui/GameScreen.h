#pragma once
// The in-game screen, the HUD while a day is played: shown after every level build and
// GameStarted, hidden when the day or level ends and on the way back to the lobby.

#include "ui/ScreenBase.h"

namespace lotmerge::UI {

class GameScreen : public ScreenBase {
public:
    void ReadFields(scene::FieldReader& f) override { ReadScreenFields(f); }

protected:
    void Awake() override;
    void Start() override { ForceHide(); }

private:
    void Toggle(bool state);
    void ForceHide();
    void ResetToInitialState();
};

}  // namespace lotmerge::UI
