/*
 * Switches canvases and objects on request and runs a looping scale tween that can be paused from
 * outside. Enabling or disabling a PauseTweenersOnState calls Play or Pause on its animation, and
 * _paused remembers the latest call, so the order of those calls and the animation's Start does
 * not matter.
 */
#include "ui/PromoWidgets.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::UI::Widgets {

// ---- PromoUI ----

void PromoUI::ToggleHand(bool state) {
    if (scene::SceneObject* hand = _handObject.Get()) hand->SetActive(state);
}

// Each canvas is flipped from its own state, so if one is on and the other off they swap rather
// than end up alike.
void PromoUI::ToggleMainUI() {
    if (canvas::Canvas* main = _mainUI.Get()) main->SetEnabled(!main->Enabled());
    if (canvas::Canvas* tutorial = _tutorialUI.Get()) tutorial->SetEnabled(!tutorial->Enabled());
}

void PromoUI::ReadFields(scene::FieldReader& f) {
    f.Read("mainUI", _mainUI);
    f.Read("tutorialUI", _tutorialUI);
    f.Read("handObject", _handObject);
}

// ---- TweenAnimation ----

void TweenAnimation::Start() {
    scene::Transform* target = _target.Get();
    if (!target) return;
    _tween = tween::ScaleTo(*target, _scale, _duration);
    // The yoyo swings between the scale the target has at Start and _scale; with the default 0.5 s
    // each way, a full cycle takes 1 s.
    _tween->SetLoops(-1, tween::LoopType::Yoyo).SetEase(tween::Ease::InOutSine);
    // A Pause that came before Start found no tween to stop, so it takes effect here.
    if (_paused) _tween->Pause();
}

void TweenAnimation::Play() {
    _paused = false;
    if (_tween) _tween->Play();
}

void TweenAnimation::Pause() {
    _paused = true;
    if (_tween) _tween->Pause();
}

void TweenAnimation::OnDestroy() {
    if (_tween) _tween->Kill();
}

void TweenAnimation::ReadFields(scene::FieldReader& f) {
    f.Require("target", _target);
    f.Read("scale", _scale);
    f.Read("duration", _duration);
    if (_duration <= 0.0f) f.Fail("duration", "must be greater than 0");
}

// ---- PauseTweenersOnState ----

void PauseTweenersOnState::OnEnable() {
    if (TweenAnimation* animation = _animation.Get()) animation->Play();
}

void PauseTweenersOnState::OnDisable() {
    if (TweenAnimation* animation = _animation.Get()) animation->Pause();
}

void PauseTweenersOnState::ReadFields(scene::FieldReader& f) {
    f.Require("animation", _animation);
}

}  // namespace lotmerge::UI::Widgets

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::Widgets::PromoUI, "PromoUI")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::Widgets::TweenAnimation, "TweenAnimation")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::Widgets::PauseTweenersOnState, "PauseTweenersOnState")
