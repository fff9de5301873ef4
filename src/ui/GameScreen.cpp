/*
 * Switches the in-game screen on and off from hub events. Nearly all of them go through Toggle,
 * which keeps _isActive in step with the DoA and DoB transitions, while Start uses ForceHide to
 * set the hidden state directly.
 */
#include "ui/GameScreen.h"

#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "platform/scene/ComponentRegistry.h"

namespace lotmerge::UI {

using SignalsFramework::Hub;

void GameScreen::Awake() {
    auto& subs = Disposables();
    subs.Add(
        Hub::LevelGenerationCompleted.Subscribe([this](const SignalsFramework::LevelMetaData&) {
            // Brings the currency panel up to date before the screen is shown.
            ResetToInitialState();
            Toggle(true);
        }));
    subs.Add(Hub::GameStarted.Subscribe([this](const rx::Unit&) { Toggle(true); }));
    for (auto* channel : {&Hub::DayComplete, &Hub::LevelComplete, &Hub::LevelFailed})
        subs.Add(channel->Subscribe([this](const rx::Unit&) { Toggle(false); }));
    subs.Add(Hub::RequestLobbyTransition.Subscribe([this](const rx::Unit&) {
        // Unlike the end-of-day signals, this one starts the hiding transition only if the screen
        // is showing.
        if (_isActive) Toggle(false);
    }));
    // On and off once, so everything under the root has come alive before the first event.
    SetRootActive(true);
    SetRootActive(false);
}

void GameScreen::Toggle(bool state) {
    // A level build and GameStarted can both ask for the screen in turn; only the change from
    // hidden to shown is counted.
    if (state && !_isActive) ScreenCounts::CountShown("GameScreen");
    _isActive = state;
    if (state)
        DoB();
    else
        DoA();
}

void GameScreen::ForceHide() {
    _isActive = false;
    SetRootActive(false);
    ForceA();
}

void GameScreen::ResetToInitialState() {
    if (SoftCurrencyPanel* panel = _softCurrencyPanel.Get())
        panel->SetValue(Profile::PlayerProfile::SoftCurrency());
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::GameScreen, "GameScreen")
