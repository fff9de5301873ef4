/*
 * Opens and closes a panel by tweening its background height and its buttons' scales, and ties the
 * buttons to profile flags and Hub signals. Awake builds the two completion callbacks, subscribes,
 * then puts the panel in its closed pose; a tap on the settings button goes through Toggle to Show
 * or Close. Both ways kill the tweens in _running before starting new ones, and the callbacks
 * settle _isActive and _isTweening at the end. Toggle refuses while _isTweening is set, but the
 * signal handlers call Close directly and so can interrupt an opening.
 */
#include "ui/SettingsPanel.h"

#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/canvas/CanvasTweens.h"
#include "platform/random/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::UI::Widgets {

using Profile::PlayerProfile;
using SignalsFramework::Hub;

// ---- DisabledStateBtn ----

void DisabledStateBtn::SetState(bool state) {
    // Each reference is checked on its own, so a button without an on image still switches its off
    // image.
    if (scene::SceneObject* off = _offState.Get()) off->SetActive(!state);
    if (scene::SceneObject* on = _onState.Get()) on->SetActive(state);
}

void DisabledStateBtn::ReadFields(scene::FieldReader& f) {
    f.Require("offState", _offState);
    f.Read("onState", _onState);
    f.Require("button", _button);
}

// ---- SettingsPanel ----

void SettingsPanel::Awake() {
    SetupButtonStates();
    // Until this runs, _isActive stays false and _isTweening true, so a panel that is still
    // opening does not count as active.
    _onShowComplete = [this] {
        _isActive = true;
        _isTweening = false;
    };
    // The root goes off only after the height tween has ended; switching it off at the start of
    // the hide would cut the shrinking from view.
    _onHideAnimationComplete = [this] {
        if (scene::SceneObject* root = _root.Get()) root->SetActive(false);
        _isActive = false;
        _isTweening = false;
    };
    // The handlers capture this, so each subscription is handed to Disposables() instead of being
    // dropped here.
    auto& subs = Disposables();
    const auto click = [&subs](canvas::Button* button, std::function<void()> handler) {
        if (button) subs.Add(button->AddListener(std::move(handler)));
    };
    click(_settingsBtn.Get(), [this] { Toggle(); });
    if (DisabledStateBtn* vibro = _vibroBtn.Get())
        click(vibro->GetButton(), [this] { ToggleVibroState(); });
    if (DisabledStateBtn* sound = _soundBtn.Get())
        click(sound->GetButton(), [this] { ToggleSoundState(); });
    click(_restorePurchaseBtn.Get(),
          [] { SignalsFramework::SignalExt::Fire(Hub::RestorePurchases); });
    click(_rateUsBtn.Get(), [this] { OnRateUsBtnClick(); });
    subs.Add(Hub::RequestLobbyTransition.Subscribe([this](rx::Unit) {
        ToggleBtn(true);
        Close();
    }));
    subs.Add(Hub::GameStarted.Subscribe([this](rx::Unit) {
        ToggleBtn(false);
        Close();
    }));
    // These signals only bring the settings button back; unlike the two above, they leave the
    // panel itself alone.
    for (rx::Subject<rx::Unit>* ended : {&Hub::LevelFailed, &Hub::LevelComplete, &Hub::DayComplete})
        subs.Add(ended->Subscribe([this](rx::Unit) { ToggleBtn(true); }));
    // The channel says "disabled" while SetState takes "on", hence the negation: a value of true
    // calls SetState(false) and shows the off image.
    subs.Add(Hub::VibroDisabled.Subscribe([this](const bool& disabled) {
        if (DisabledStateBtn* vibro = _vibroBtn.Get()) vibro->SetState(!disabled);
    }));
    subs.Add(Hub::SoundDisabled.Subscribe([this](const bool& disabled) {
        if (DisabledStateBtn* sound = _soundBtn.Get()) sound->SetState(!disabled);
    }));
    _isActive = false;
    _isTweening = false;
    ZeroOutScale();
    if (scene::SceneObject* root = _root.Get()) root->SetActive(false);
}

void SettingsPanel::OnDestroy() {
    // The completion callbacks capture this, so no tween holding one may be left running once the
    // component is destroyed.
    KillAnimations();
}

void SettingsPanel::SetupButtonStates() {
    if (DisabledStateBtn* vibro = _vibroBtn.Get()) vibro->SetState(!PlayerProfile::VibroDisabled());
    if (DisabledStateBtn* sound = _soundBtn.Get()) sound->SetState(!PlayerProfile::SoundDisabled());
}

void SettingsPanel::Toggle() {
    // A tap during an animation is dropped, not queued.
    if (_isTweening) return;
    if (!_isActive) {
        Show();
        return;
    }
    Close();
}

void SettingsPanel::Hide() {
    Close();
}

// Clears _isActive at once, while _isTweening waits for the hide callback. It does not check
// whether the panel is open: closing a closed one still runs the height tween and holds off Toggle
// for that time.
void SettingsPanel::Close() {
    _isActive = false;
    _isTweening = true;
    DoHideAnimation();
}

// Snaps to the closed pose without animation, so it sets both flags itself instead of relying on a
// callback.
void SettingsPanel::ForceHide() {
    KillAnimations();
    _isActive = false;
    _isTweening = false;
    ZeroOutScale();
}

void SettingsPanel::ToggleVibroState() {
    // Writes only the profile; the button's images are changed by the VibroDisabled subscription
    // made in Awake.
    PlayerProfile::SetVibroDisabled(!PlayerProfile::VibroDisabled());
}

void SettingsPanel::ToggleSoundState() {
    PlayerProfile::SetSoundDisabled(!PlayerProfile::SoundDisabled());
}

void SettingsPanel::OnRateUsBtnClick() {
    Hub::ShowRateUs.OnNext({true, false});
    Close();
}

void SettingsPanel::ToggleBtn(bool state) {
    if (canvas::Button* button = _settingsBtn.Get()) button->SetInteractable(state);
    Tweening::ABTweener* tweener = _rootBtnTweener.Get();
    if (!tweener) return;
    // Going to A is requested each time, going to B only if the tweener does not already report B,
    // so a second end-of-level signal does not replay it.
    if (!state)
        tweener->DoA();
    else if (tweener->CurrentState() != Tweening::ABState::BState)
        tweener->DoB();
}

// Unset references are left out, so callers can use each pointer unchecked.
std::vector<scene::Transform*> SettingsPanel::ButtonTransforms() const {
    std::vector<scene::Transform*> all;
    for (const auto* ref :
         {&_restorePurchaseButtonTrm, &_vibroButtonTrm, &_soundButtonTrm, &_rateUsTrm})
        if (scene::Transform* t = ref->Get()) all.push_back(t);
    return all;
}

void SettingsPanel::SetBackgroundHeight(float height) {
    if (canvas::RectTransform* bg = _settingsBg.Get())
        bg->SetSizeDelta({bg->SizeDelta().x, height});
}

void SettingsPanel::ZeroOutScale() {
    // The same pose serves as the resting state and as the starting point of Show, which grows the
    // height and scales from here.
    SetBackgroundHeight(_closePanelSize);
    for (scene::Transform* t : ButtonTransforms())
        t->SetLocalScale(glm::vec3(0.0f));
}

void SettingsPanel::KillAnimations() {
    // Finished tweens also stay in _running until the next call, so a filled list does not mean
    // that something is moving; _isTweening tells that.
    for (const tween::TweenPtr& t : _running)
        t->Kill();
    _running.clear();
}

float SettingsPanel::DrawDuration() const {
    // Drawn anew for each button, so they do not all finish together: with the defaults, one may
    // take 0.16 s and its neighbour 0.19 s.
    return random::Range(_tweenDurationMinMax.x, _tweenDurationMinMax.y);
}

void SettingsPanel::Show() {
    KillAnimations();
    _isTweening = true;
    ZeroOutScale();
    // ShouldShowRateUs returns false, so each opening switches this object off, which fits the
    // height chosen below. Its transform is still scaled with the others.
    if (scene::SceneObject* rateUs = _rateUsObject.Get()) rateUs->SetActive(ShouldShowRateUs());
    if (canvas::RectTransform* bg = _settingsBg.Get()) {
        tween::TweenPtr grow =
            canvas::SizeTo(*bg, {bg->SizeDelta().x, _panelSizeNoRateUs}, _timeToShowPanel);
        grow->SetEase(tween::Ease::InOutBack);
        _running.push_back(grow);
    }
    // The root appears only after the pose was zeroed, so the panel is not seen at its former
    // size.
    if (scene::SceneObject* root = _root.Get()) root->SetActive(true);
    ShowButtons();
}

void SettingsPanel::ShowButtons() {
    auto seq = tween::MakeSequence();
    seq->AppendInterval(0.03f);
    for (scene::Transform* t : ButtonTransforms())
        seq->Join(tween::ScaleTo(*t, glm::vec3(1.0f), DrawDuration()))
            .SetEase(tween::Ease::InOutBack);
    // Completion hangs on the button sequence, not on the background, so the panel still becomes
    // active when no background is set.
    seq->OnComplete(_onShowComplete);
    seq->SetTarget(LifeToken());
    _running.push_back(seq);
}

void SettingsPanel::DoHideAnimation() {
    KillAnimations();
    for (scene::Transform* t : ButtonTransforms()) {
        // Z stays at 1 here, while ZeroOutScale sets all three axes to 0; the next Show starts
        // from the latter.
        tween::TweenPtr shrink = tween::ScaleTo(*t, glm::vec3(0.0f, 0.0f, 1.0f), DrawDuration());
        shrink->SetEase(tween::Ease::InBack);
        _running.push_back(shrink);
    }
    canvas::RectTransform* bg = _settingsBg.Get();
    // With no height tween to carry the callback it must run here, or _isTweening would stay true
    // and Toggle would ignore later taps.
    if (!bg) {
        _onHideAnimationComplete();
        return;
    }
    tween::TweenPtr height =
        canvas::SizeTo(*bg, {bg->SizeDelta().x, _closePanelSize}, _timeToShowPanel);
    height->SetEase(tween::Ease::InBack);
    // The root goes off when the height is done, whatever the buttons are doing. With the defaults
    // a button takes at most 0.2 s, the same as the height; a larger maximum would let the root
    // vanish before the buttons have shrunk.
    height->OnComplete(_onHideAnimationComplete);
    _running.push_back(height);
}

void SettingsPanel::ReadFields(scene::FieldReader& f) {
    f.Read("panelSize", _panelSize);
    f.Read("panelSizeNoRateUs", _panelSizeNoRateUs);
    f.Read("closePanelSize", _closePanelSize);
    f.Read("timeToShowPanel", _timeToShowPanel);
    f.Read("tweenDurationMinMax", _tweenDurationMinMax);
    // Equal bounds pass and give a fixed duration; {0.2, 0.15} fails because the maximum lies
    // below the minimum.
    if (_tweenDurationMinMax.x < 0.0f || _tweenDurationMinMax.y < _tweenDurationMinMax.x)
        f.Fail("tweenDurationMinMax", "must be [min, max] with 0 <= min <= max");
    if (_timeToShowPanel < 0.0f) f.Fail("timeToShowPanel", "must not be negative");
    f.Require("root", _root);
    f.Read("rootBtnTweener", _rootBtnTweener);
    f.Require("settingsBtn", _settingsBtn);
    f.Require("settingsBg", _settingsBg);
    f.Read("vibroButtonTrm", _vibroButtonTrm);
    f.Read("vibroBtn", _vibroBtn);
    f.Read("soundButtonTrm", _soundButtonTrm);
    f.Read("soundBtn", _soundBtn);
    f.Read("restorePurchaseButtonTrm", _restorePurchaseButtonTrm);
    f.Read("restorePurchaseBtn", _restorePurchaseBtn);
    f.Read("rateUsBtn", _rateUsBtn);
    f.Read("rateUsTrm", _rateUsTrm);
    f.Read("rateUsObject", _rateUsObject);
}

}  // namespace lotmerge::UI::Widgets

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::Widgets::DisabledStateBtn, "DisabledStateBtn")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::Widgets::SettingsPanel, "SettingsPanel")
