/*
 * Ties the screen to three hub signals for as long as its subscriptions live. A generated level is
 * handed to TakeLevel, a completed level leads to ShowAllocateRewards after a delay, and a rate-us
 * request runs DoA and clears _isActive, as a new level does. The back-to-lobby click does not run
 * DoA itself: it publishes the rate-us request, which comes back through the handler set up in
 * Awake.
 */
#include "ui/WinScreen.h"

#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/rx/Delay.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::UI {

using Profile::PlayerProfile;
using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

void WinScreen::Awake() {
    AwakeRewardScreen();
    OnClick(_backToLobbyBtn, [this] { BackToLobbyBtn(); });
    auto& subs = Disposables();
    subs.Add(Hub::LevelGenerationCompleted.Subscribe(
        [this](const SignalsFramework::LevelMetaData& meta) {
            TakeLevel(meta);
            DoA();
            _isActive = false;
        }));
    subs.Add(rx::Delay(Hub::LevelComplete, _delayBeforeDisplay).Subscribe([this](const rx::Unit&) {
        ShowAllocateRewards();
    }));
    subs.Add(Hub::ShowRateUs.Subscribe([this](const SignalsFramework::RateUsRequest&) {
        DoA();
        _isActive = false;
    }));
}

std::string WinScreen::Title() const {
    return FormatNumber(_titleFormat, PlayerProfile::ProgressDay());
}

void WinScreen::Transition() {
    SignalExt::Fire(Hub::RequestLobbyTransition);
    SignalExt::Fire(Hub::LoadLevel);
}

void WinScreen::BackToLobbyBtn() {
    if (!_isActive) return;
    // Cleared before the signal goes out, so a second click finds the flag false and cannot ask
    // for the prompt twice.
    _isActive = false;
    Hub::ShowRateUs.OnNext({false, true});
}

void WinScreen::ReadFields(scene::FieldReader& f) {
    ReadRewardFields(f, "levelCompleteText", "levelCompleteStr");
    f.Read("delayBeforeDisplay", _delayBeforeDisplay);
    f.Read("backToLobbyBtn", _backToLobbyBtn);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::WinScreen, "WinScreen")
