#pragma once
// The rate-us prompt: one to five stars, a rate button and a dismiss button. Only a request from
// the settings shows it; a request from the level-won or level-failed screen hides it at once
// and hands the flow on to the lobby (RequestLobbyTransition, once). Rating with five stars
// opens the store page of the game (the application id of the interface settings); a rating
// or a dismissal is tracked once on TrackRateUs.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "frame/HubPayloads.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Text.h"
#include "platform/rx/Subject.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace lotmerge::UI {

// One star: its lit and unlit images and its button, which toggles it and tells the prompt.
class StarButton : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;
    void Init(int index, rx::Subject<int>* onPressed);
    void ToggleState(bool state, bool sendEvent);
    bool State() const { return _state; }

protected:
    void Awake() override;

private:
    scene::Ref<scene::SceneObject> _enabledObject;
    scene::Ref<scene::SceneObject> _disabledObject;
    scene::Ref<canvas::Button> _button;
    int _index = 0;
    rx::Subject<int>* _onPressed = nullptr;
    bool _state = false;
};

// What the prompt did this run, for the report.
struct RateUsCounts {
    std::uint64_t shown = 0;
    std::uint64_t answered = 0;            // ratings and dismissals
    std::array<std::uint64_t, 6> stars{};  // by stars given; [0]: dismissals
};

class RateUsScreen : public scene::Component {
public:
    static constexpr const char* AutoReason = "auto_condition_met";
    static constexpr const char* UserReason = "user_action";

    void ReadFields(scene::FieldReader& f) override;

    void OnShowRequest(const SignalsFramework::RateUsRequest& request);
    void OnStarButtonPressed(int index);
    void OnRatePressed();
    void OnCancelPressed();
    bool IsShown() const;
    int LastSelectedIndex() const { return _lastSelectedIndex; }

    static const RateUsCounts& Counts() { return _counts; }
    static void ResetCounts() { _counts = {}; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitButtons();
    void Show(bool fromMainMenu);
    void Hide(bool instantly);
    void ToggleRateBtn(bool state);
    void ResetButtonState();
    void PlayShowAnimation();
    void OpenStore();
    float DrawDuration() const;
    void KillAnimation();

    std::int64_t DelayBetweenShowsInSeconds = 86400;  // [Units: s] see ShouldShowAutomatically
    int _levelsToShowFirstTime = 1;
    int _levelsToShowSecondTime = 5;
    int _sessionsToShowAfter = 5;
    glm::vec2 _minMaxAnimDuration{0.15f, 0.2f};  // [Units: s] range of the pop-in durations
    float _animNoThanksAfter = 1.0f;             // [Units: s] before the dismiss button pops in
    float _fadeDuration = 0.15f;                 // [Units: s] fade in and out of the prompt
    scene::Ref<canvas::Text> _rateText;
    float _rateTextTransparency = 0.3f;
    scene::Ref<scene::SceneObject> _root;
    scene::Ref<canvas::CanvasGroup> _cg;
    scene::Ref<canvas::Button> _rateBtn;
    scene::Ref<scene::Transform> _noThanksTrm;
    scene::Ref<scene::Transform> _rateBtnTrm;
    scene::Ref<canvas::Button> _cancelBtn;
    std::vector<scene::Ref<StarButton>> _starButtons;
    int _lastSelectedIndex = -1;
    rx::Subject<int> _starButtonPressed;
    bool _transitionToMainMenu = false;
    std::function<void()> _disableRoot;
    std::string _showReason;
    tween::TweenPtr _animation;

    static inline RateUsCounts _counts;
};

}  // namespace lotmerge::UI
