#pragma once
// The settings drop-down: a settings button that opens and closes a panel holding the sound
// and vibration switches, the restore-purchases button and the rate-us button. The panel's
// background grows to its open height while the buttons pop in, and shrinks while they pop
// out; a tap on the settings button during either animation is ignored. The button is shown in
// the lobby and after a day, a win or a failure, and hidden from GameStarted on. The switches
// flip the profile's flags and follow the SoundDisabled / VibroDisabled channels, not the tap.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/canvas/Button.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "support/tweeners/ABTweener.h"

namespace lotmerge::UI::Widgets {

// A two-image on/off button: the off image shows exactly when off, the on image (if any)
// exactly when on.
class DisabledStateBtn : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;
    void SetState(bool state);
    canvas::Button* GetButton() const { return _button.Get(); }

private:
    scene::Ref<scene::SceneObject> _offState;
    scene::Ref<scene::SceneObject> _onState;
    scene::Ref<canvas::Button> _button;
};

class SettingsPanel : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;

    void Toggle();
    void Hide();
    void ForceHide();
    bool IsActive() const { return _isActive; }
    bool IsTweening() const { return _isTweening; }
    static bool ShouldShowRateUs() { return false; }
    void ToggleVibroState();
    void ToggleSoundState();
    void OnRateUsBtnClick();
    void ToggleBtn(bool state);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetupButtonStates();
    void Show();
    void ShowButtons();
    void Close();
    void DoHideAnimation();
    void ZeroOutScale();
    void KillAnimations();
    float DrawDuration() const;
    std::vector<scene::Transform*> ButtonTransforms() const;
    void SetBackgroundHeight(float height);

    float _panelSize = 610.0f;          // unused: the panel never offers the rate-us row
    float _panelSizeNoRateUs = 610.0f;  // [Units: canvas units] open height of the background
    float _closePanelSize = 0.0f;       // [Units: canvas units] closed height
    float _timeToShowPanel = 0.2f;      // [Units: s] the height animation
    glm::vec2 _tweenDurationMinMax{0.15f, 0.2f};  // [Units: s] each button's pop
    scene::Ref<scene::SceneObject> _root;
    scene::Ref<Tweening::ABTweener> _rootBtnTweener;
    scene::Ref<canvas::Button> _settingsBtn;
    scene::Ref<canvas::RectTransform> _settingsBg;
    scene::Ref<scene::Transform> _vibroButtonTrm;
    scene::Ref<DisabledStateBtn> _vibroBtn;
    scene::Ref<scene::Transform> _soundButtonTrm;
    scene::Ref<DisabledStateBtn> _soundBtn;
    scene::Ref<scene::Transform> _restorePurchaseButtonTrm;
    scene::Ref<canvas::Button> _restorePurchaseBtn;
    scene::Ref<canvas::Button> _rateUsBtn;
    scene::Ref<scene::Transform> _rateUsTrm;
    scene::Ref<scene::SceneObject> _rateUsObject;
    bool _isActive = false;
    bool _isTweening = false;
    std::function<void()> _onShowComplete;
    std::function<void()> _onHideAnimationComplete;
    std::vector<tween::TweenPtr> _running;
};

}  // namespace lotmerge::UI::Widgets
