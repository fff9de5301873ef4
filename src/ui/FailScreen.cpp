/*
 * Drives the screen that follows a failed level and its two ways out. LevelFailed opens it through
 * Toggle, and each button fires LoadLevel and then ShowRateUs. The screen listens to ShowRateUs
 * itself, so its own buttons also reach Hide, and _isActive decides whether a click or a Hide
 * still has work to do.
 */
#include "ui/FailScreen.h"

#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::UI {

using Profile::PlayerProfile;
using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

void FailScreen::Awake() {
    OnClick(_restartBtn, [this] { ReloadLevel(); });
    OnClick(_backToLobbyBtn, [this] { GoToLobby(); });
    auto& subs = Disposables();
    subs.Add(Hub::LevelGenerationCompleted.Subscribe(
        [this](const SignalsFramework::LevelMetaData&) { Hide(); }));
    subs.Add(Hub::LevelFailed.Subscribe([this](const rx::Unit&) { Toggle(true); }));
    subs.Add(Hub::ShowRateUs.Subscribe([this](const SignalsFramework::RateUsRequest&) { Hide(); }));
    SetRootActive(false);
}

void FailScreen::Hide() {
    // The signals behind Hide also arrive while the screen is closed; DoA must not run then.
    if (!_isActive) return;
    _isActive = false;
    DoA();
}

void FailScreen::Toggle(bool state) {
    if (state && !_isActive) ScreenCounts::CountShown("FailScreen");
    _isActive = state;
    if (!state) {
        DoA();
        return;
    }
    SetupState();
    DoB();
    if (Tweening::ABTweener* reveal = _noThanksTweener.Get()) reveal->DoB();
}

void FailScreen::SetupState() {
    // Progress day 4 with the default text gives "Level 5 failed!".
    SetText(_levelFailedText, FormatNumber(_levelFailedStr, PlayerProfile::ProgressDay() + 1));
}

void FailScreen::ReloadLevel() {
    if (!_isActive) return;
    DoA();
    SignalExt::Fire(Hub::LoadLevel);
    Hub::ShowRateUs.OnNext({false, true});
    _isActive = false;
}

void FailScreen::GoToLobby() {
    if (!_isActive) return;
    // Comes before LoadLevel so that its listeners find the day's data already cleared.
    PlayerProfile::ClearDayData();
    SignalExt::Fire(Hub::LoadLevel);
    Hub::ShowRateUs.OnNext({false, true});
    // Cleared last: there is no DoA here, so closing relies on Hide, which returns early once the
    // flag is false.
    _isActive = false;
}

void FailScreen::ReadFields(scene::FieldReader& f) {
    ReadScreenFields(f);
    f.Read("levelFailedText", _levelFailedText);
    f.Read("levelFailedStr", _levelFailedStr);
    f.Read("noThanksTweener", _noThanksTweener);
    f.Read("restartBtn", _restartBtn);
    f.Read("backToLobbyBtn", _backToLobbyBtn);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::FailScreen, "FailScreen")
