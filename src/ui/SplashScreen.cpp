/*
 * Shows a splash for a set time, fades it, and holds back input until shortly after. SplashScreen
 * counts time in Update and publishes the end through the static _finished, which
 * SplashScreenBlocker polls from the managed update loop. The flag is set when the fade begins, so
 * the blocker's delay runs alongside the fade and not after it.
 */
#include "ui/SplashScreen.h"

#include "platform/canvas/CanvasTweens.h"
#include "platform/input/Pointer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "support/update/UpdateSystemExt.h"

namespace lotmerge::UI::Widgets {

// ---- SplashScreen ----

void SplashScreen::Awake() {
    _finished = false;
    _elapsed = 0.0f;
    if (canvas::CanvasGroup* cg = _cg.Get()) cg->SetAlpha(1.0f);
    if (scene::SceneObject* root = _root.Get()) root->SetActive(_shown);
    // With splashes turned off this marks the run finished at once, so Update returns before
    // counting or fading.
    _finished = !_shown;
}

void SplashScreen::Update(float deltaSeconds) {
    if (_finished) return;
    _elapsed += deltaSeconds;
    if (_elapsed < _showDuration) return;
    // Set before the fade starts, so later updates return early and cannot start a second one.
    _finished = true;
    // Captures a copy of the root reference and not this, and checks it again when the fade ends.
    const auto hide = [root = _root] {
        if (scene::SceneObject* r = root.Get()) r->SetActive(false);
    };
    canvas::CanvasGroup* cg = _cg.Get();
    if (!cg) {
        hide();
        return;
    }
    _fade = canvas::FadeTo(*cg, 0.0f, _fadeDuration);
    _fade->OnComplete(hide);
}

void SplashScreen::OnDestroy() {
    // _fade is empty if the splash is destroyed before its show time has run out.
    if (_fade) _fade->Kill();
}

void SplashScreen::ReadFields(scene::FieldReader& f) {
    f.Read("showDuration", _showDuration);
    f.Read("fadeDuration", _fadeDuration);
    if (_showDuration < 0.0f) f.Fail("showDuration", "must not be negative");
    if (_fadeDuration < 0.0f) f.Fail("fadeDuration", "must not be negative");
    f.Require("root", _root);
    f.Read("cg", _cg);
}

// ---- SplashScreenBlocker ----

SplashScreenBlocker::~SplashScreenBlocker() {
    UpdateSys::UpdateSystemExt::Forget(this);
}

void SplashScreenBlocker::OnEnable() {
    // Without a splash there is nothing to wait for.
    if (!SplashScreen::Shown()) {
        Object().SetActive(false);
        return;
    }
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void SplashScreenBlocker::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void SplashScreenBlocker::OnSystemUpdate(float deltaTime) {
    // Done before any branch, so input is also cleared on the update that switches the blocker
    // off.
    input::Pointer::ResetInputAxes();
    if (_delayBeforeHiding) {
        _delayTimer -= deltaTime;
        if (_delayTimer <= 0.0f) Object().SetActive(false);
        return;
    }
    // The countdown starts on the next update. With a delay of 0.1 s and updates of 0.04 s it goes
    // 0.06, 0.02, -0.02, and the object goes off on the third.
    if (SplashScreen::IsFinished()) {
        _delayBeforeHiding = true;
        _delayTimer = _delayBeforeDisable;
    }
}

void SplashScreenBlocker::ReadFields(scene::FieldReader& f) {
    f.Read("delayBeforeDisable", _delayBeforeDisable);
}

}  // namespace lotmerge::UI::Widgets

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::Widgets::SplashScreen, "SplashScreen")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::Widgets::SplashScreenBlocker, "SplashScreenBlocker")
