/*
 * Runs the lobby as a small cycle between GameStarted, which closes it, and
 * RequestLobbyTransition, which resets and reopens it. The Play button only fires GameStarted; the
 * screen reacts through its own subscription, so a start fired from elsewhere closes it just the
 * same. Toggle keeps the root, _isActive and the entity's Active component in step.
 */
#include "ui/LobbyScreen.h"

#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::UI {

using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

void LobbyScreen::Awake() {
    auto& subs = Disposables();
    subs.Add(Hub::GameStarted.Subscribe([this](const rx::Unit&) {
        if (scene::SceneObject* blocker = _overlayClickBlocker.Get()) blocker->SetActive(true);
        // From here until the next reset, OnPlayBtnClicked ignores further clicks.
        _startGameRequested = true;
        Toggle(false);
    }));
    subs.Add(Hub::RequestLobbyTransition.Subscribe([this](const rx::Unit&) {
        // Has to come with the reopening: otherwise the click blocker would stay on and Play would
        // stay refused.
        ResetToInitialState();
        Toggle(true);
    }));
    OnClick(_playBtn, [this] { OnPlayBtnClicked(); });
    ResetToInitialState();
    Toggle(true);
}

void LobbyScreen::Toggle(bool state) {
    // A repeated request stops here, so a visit is counted once and Active is not added or removed
    // twice.
    if (_isActive == state) return;
    SetRootActive(state);
    _isActive = state;
    EntitiesExt::EntityBehaviour* bridge = _entityBehaviour.Get();
    // The entity may not exist yet when Awake opens the lobby, so it is requested first; if that
    // does not succeed, the Active steps are skipped.
    if (bridge) bridge->Initialize();
    const bool bridged = bridge && bridge->IsInitialized();
    if (state) {
        ScreenCounts::CountShown("LobbyScreen");
        if (SoftCurrencyPanel* panel = _softCurrencyPanel.Get())
            panel->SetValue(Profile::PlayerProfile::SoftCurrency());
        if (bridged) bridge->Add<GM::Active>();
    } else if (bridged) {
        bridge->Remove<GM::Active>();
    }
}

void LobbyScreen::ResetToInitialState() {
    _startGameRequested = false;
    if (scene::SceneObject* blocker = _overlayClickBlocker.Get()) blocker->SetActive(false);
    // The listed objects stay hidden until the profile records the car drag as complete.
    const bool dragLearnt = Profile::PlayerProfile::TutorialData().CarDragComplete;
    for (const auto& ref : _hideWhenTutorialActive)
        if (scene::SceneObject* o = ref.Get()) o->SetActive(dragLearnt);
}

void LobbyScreen::OnPlayBtnClicked() {
    if (_startGameRequested || !_isActive) return;
    SignalExt::Fire(Hub::GameStarted);
}

void LobbyScreen::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    // Puts the screen itself on the entity through the bridge; the entity and command buffer
    // passed in are not used.
    if (EntitiesExt::EntityBehaviour* bridge = _entityBehaviour.Get()) bridge->Add(this);
}

void LobbyScreen::ReadFields(scene::FieldReader& f) {
    f.Read("root", _root);
    f.Read("playBtn", _playBtn);
    f.Read("softCurrencyPanel", _softCurrencyPanel);
    f.Read("overlayClickBlocker", _overlayClickBlocker);
    f.Read("hideWhenTutorialActive", _hideWhenTutorialActive);
    f.Read("entityBehaviour", _entityBehaviour);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::LobbyScreen, "LobbyScreen")
