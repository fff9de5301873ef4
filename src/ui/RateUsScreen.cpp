#include "ui/RateUsScreen.h"

#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::UI {

using SignalsFramework::Hub;

void RateUsScreen::Awake() {
    Disposables().Add(Hub::ShowRateUs.Subscribe(
        [this](const SignalsFramework::RateUsRequest& r) { OnShowRequest(r); }));
    Hide();
}

void RateUsScreen::OnShowRequest(const SignalsFramework::RateUsRequest& request) {
    _transitionToMainMenu = request.ShouldTransitionToLobby;
    if (request.IsCalledFromSettings) log::Info("RateUsScreen:: the prompt is not available");
    Hide();
}

void RateUsScreen::Hide() {
    if (scene::SceneObject* root = _root.Get()) root->SetActive(false);
    if (!_transitionToMainMenu) return;
    _transitionToMainMenu = false;
    SignalsFramework::SignalExt::Fire(Hub::RequestLobbyTransition);
}

void RateUsScreen::ReadFields(scene::FieldReader& f) {
    f.Read("root", _root);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::RateUsScreen, "RateUsScreen")
