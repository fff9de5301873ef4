/*
 * Runs the star prompt from request to answer. A request on Hub::ShowRateUs either fades the
 * prompt in or hides it at once; a star press travels through the shared subject to the screen,
 * which relights the whole row and enables the rate button; rating or cancelling counts and tracks
 * the answer and fades the prompt out. _animation holds the current show or hide tween, which is
 * killed before another replaces it and when the object is destroyed.
 */
#include "ui/RateUsScreen.h"

#include "content/settings/Settings.h"
#include "content/settings/UISettings.h"
#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/canvas/CanvasTweens.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/store/StorePage.h"

namespace lotmerge::UI {

using Profile::PlayerProfile;
using SignalsFramework::Hub;

// ---- StarButton ----

void StarButton::Awake() {
    // The star flips itself first, then its event makes the screen set the whole row, so pressing
    // a star that is already lit leaves it lit.
    if (canvas::Button* button = _button.Get())
        Disposables().Add(button->AddListener([this] { ToggleState(!_state, true); }));
}

void StarButton::Init(int index, rx::Subject<int>* onPressed) {
    _index = index;
    _onPressed = onPressed;
}

// With `sendEvent` false only the state and images change. The screen relies on this when it sets
// the row in answer to a press; sending events there would lead back into its own handler.
void StarButton::ToggleState(bool state, bool sendEvent) {
    _state = state;
    if (scene::SceneObject* on = _enabledObject.Get()) on->SetActive(state);
    if (scene::SceneObject* off = _disabledObject.Get()) off->SetActive(!state);
    if (sendEvent && _onPressed) _onPressed->OnNext(_index);
}

void StarButton::ReadFields(scene::FieldReader& f) {
    f.Read("enabledObject", _enabledObject);
    f.Read("disabledObject", _disabledObject);
    f.Read("button", _button);
}

// ---- RateUsScreen ----

void RateUsScreen::Awake() {
    InitButtons();
    // Must be assigned before the Hide at the end of Awake, which calls it; calling an empty
    // std::function throws.
    _disableRoot = [this] {
        if (scene::SceneObject* root = _root.Get()) root->SetActive(false);
    };
    auto& subs = Disposables();
    subs.Add(_starButtonPressed.Subscribe([this](const int& i) { OnStarButtonPressed(i); }));
    if (canvas::Button* rate = _rateBtn.Get())
        subs.Add(rate->AddListener([this] { OnRatePressed(); }));
    if (canvas::Button* cancel = _cancelBtn.Get())
        subs.Add(cancel->AddListener([this] { OnCancelPressed(); }));
    subs.Add(Hub::ShowRateUs.Subscribe(
        [this](const SignalsFramework::RateUsRequest& r) { OnShowRequest(r); }));
    Hide(true);
}

void RateUsScreen::OnDestroy() {
    KillAnimation();
}

void RateUsScreen::InitButtons() {
    // A star's position in the list becomes its index, so the list order decides which stars light
    // up and what rating each one stands for.
    for (std::size_t i = 0; i < _starButtons.size(); ++i)
        if (StarButton* star = _starButtons[i].Get())
            star->Init(static_cast<int>(i), &_starButtonPressed);
}

bool RateUsScreen::IsShown() const {
    const scene::SceneObject* root = _root.Get();
    return root && root->ActiveSelf();
}

void RateUsScreen::OnShowRequest(const SignalsFramework::RateUsRequest& request) {
    // Stored before Show, because the Hide that Show may call reads this flag to decide whether to
    // fire the lobby transition.
    _transitionToMainMenu = request.ShouldTransitionToLobby;
    _showReason = request.ShouldTransitionToLobby ? AutoReason : UserReason;
    ToggleRateBtn(false);
    Show(request.IsCalledFromSettings);
}

void RateUsScreen::Show(bool fromMainMenu) {
    if (!fromMainMenu) {
        Hide(true);
        return;
    }
    ++_counts.shown;
    // The start values (alpha zero, tiny scales) are set before the root is activated, so the
    // prompt does not appear at full size first.
    PlayShowAnimation();
    ResetButtonState();
    if (scene::SceneObject* root = _root.Get()) root->SetActive(true);
}

// Matters when the prompt is shown again during its fade-out: that fade's completion would
// otherwise switch the root off under the new showing.
void RateUsScreen::KillAnimation() {
    if (_animation) _animation->Kill();
    _animation.reset();
}

// The root is switched off after a fade only if a canvas group exists and the prompt is showing;
// otherwise it happens at once. A pending lobby transition fires without waiting for the fade.
void RateUsScreen::Hide(bool instantly) {
    KillAnimation();
    if (instantly) {
        _disableRoot();
    } else if (canvas::CanvasGroup* cg = _cg.Get(); cg && IsShown()) {
        auto fade = canvas::FadeTo(*cg, 0.0f, _fadeDuration);
        fade->OnComplete(_disableRoot);
        _animation = fade;
    } else {
        _disableRoot();
    }
    if (!_transitionToMainMenu) return;
    // Cleared before firing, so a handler that leads back to Hide cannot fire the transition
    // twice.
    _transitionToMainMenu = false;
    SignalsFramework::SignalExt::Fire(Hub::RequestLobbyTransition);
}

void RateUsScreen::ToggleRateBtn(bool state) {
    if (canvas::Text* label = _rateText.Get())
        label->SetAlpha(state ? 1.0f : _rateTextTransparency);
    if (canvas::Button* rate = _rateBtn.Get()) rate->SetInteractable(state);
}

void RateUsScreen::ResetButtonState() {
    // -1 means no star is chosen, which OnRatePressed refuses.
    _lastSelectedIndex = -1;
    for (const auto& star : _starButtons)
        if (StarButton* s = star.Get()) s->ToggleState(false, false);
}

void RateUsScreen::OnStarButtonPressed(int index) {
    // The reset also clears the selection, so the new index has to be stored after it. Index 2
    // lights stars 0, 1 and 2 and counts as a rating of 3.
    ResetButtonState();
    _lastSelectedIndex = index;
    for (std::size_t i = 0; i < _starButtons.size(); ++i)
        if (StarButton* s = _starButtons[i].Get())
            s->ToggleState(static_cast<int>(i) <= index, false);
    ToggleRateBtn(true);
}

float RateUsScreen::DrawDuration() const {
    return random::Range(_minMaxAnimDuration.x, _minMaxAnimDuration.y);
}

// Appended steps run one after another: fade, rate button, pause, dismiss button. With the default
// times the dismiss button starts to grow 1.3 to 1.35 s after the start (0.15 + 0.15..0.2 + 1.0).
void RateUsScreen::PlayShowAnimation() {
    KillAnimation();
    scene::Transform* rate = _rateBtnTrm.Get();
    scene::Transform* noThanks = _noThanksTrm.Get();
    canvas::CanvasGroup* cg = _cg.Get();
    if (rate) rate->SetLocalScale(glm::vec3(0.001f));
    if (noThanks) noThanks->SetLocalScale(glm::vec3(0.0f));
    if (cg) cg->SetAlpha(0.0f);
    auto seq = tween::MakeSequence();
    if (cg) seq->Append(canvas::FadeTo(*cg, 1.0f, _fadeDuration));
    const float rateDuration = DrawDuration();
    const float noThanksDuration = DrawDuration();
    if (rate)
        seq->Append(tween::ScaleTo(*rate, glm::vec3(1.0f), rateDuration))
            .SetEase(tween::Ease::InOutBack);
    seq->AppendInterval(_animNoThanksAfter);
    if (noThanks) seq->Append(tween::ScaleTo(*noThanks, glm::vec3(1.0f), noThanksDuration));
    seq->SetTarget(LifeToken());
    _animation = seq;
}

void RateUsScreen::OpenStore() {
    const RuntimeSettings::UISettings* settings = RuntimeSettings::Settings::UISettings();
    const std::string id =
        settings ? settings->ApplicationId() : RuntimeSettings::UISettings::DefaultApplicationId;
    // The page opener logs its own failure; the prompt closes either way.
    store::StorePage().Open(id);
}

void RateUsScreen::OnRatePressed() {
    if (_lastSelectedIndex < 0) return;
    const int stars = _lastSelectedIndex + 1;
    if (stars > 4) OpenStore();
    // The whole record is read, changed and written back, so its other fields keep their values.
    // This happens for every rating, not just for five stars.
    Data::RateUs::RateUsData data = PlayerProfile::RateUsData();
    data.RateUsDeniedCompletely = true;
    PlayerProfile::SetRateUsData(data);
    ++_counts.answered;
    // The cap keeps the index inside the six slots if the list holds more than five stars: a
    // seventh star counts in slot 5, while TrackRateUs still receives 7.
    ++_counts.stars[static_cast<std::size_t>(stars < 5 ? stars : 5)];
    Hub::TrackRateUs.OnNext({_showReason, stars});
    Hide(false);
}

void RateUsScreen::OnCancelPressed() {
    // Shown only from the settings, so there is never a lobby transition pending here and the
    // automatic prompt's dismissal bookkeeping has nothing to record.
    Hide(false);
    ++_counts.answered;
    ++_counts.stars[0];
    Hub::TrackRateUs.OnNext({_showReason, 0});
}

void RateUsScreen::ReadFields(scene::FieldReader& f) {
    f.Read("delayBetweenShowsInSeconds", DelayBetweenShowsInSeconds);
    f.Read("levelsToShowFirstTime", _levelsToShowFirstTime);
    f.Read("levelsToShowSecondTime", _levelsToShowSecondTime);
    f.Read("sessionsToShowAfter", _sessionsToShowAfter);
    f.Read("minMaxAnimDuration", _minMaxAnimDuration);
    // Equal bounds are accepted and give a fixed duration; [0.2, 0.1] is refused.
    if (_minMaxAnimDuration.x < 0.0f || _minMaxAnimDuration.y < _minMaxAnimDuration.x)
        f.Fail("minMaxAnimDuration", "must be [min, max] with 0 <= min <= max");
    f.Read("animNoThanksAfter", _animNoThanksAfter);
    f.Read("fadeDuration", _fadeDuration);
    f.Read("rateText", _rateText);
    f.Read("rateTextTransparency", _rateTextTransparency);
    f.Read("root", _root);
    f.Read("cg", _cg);
    f.Read("rateBtn", _rateBtn);
    f.Read("noThanksTrm", _noThanksTrm);
    f.Read("rateBtnTrm", _rateBtnTrm);
    f.Read("cancelBtn", _cancelBtn);
    f.Read("starButtons", _starButtons);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::StarButton, "StarButton")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::RateUsScreen, "RateUsScreen")
