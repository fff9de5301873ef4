#pragma once
// The start-up splash: the game's name over everything for a moment, then a fade. It plays the
// engine's splash screen, which this platform does not have: the splash blocker waits for it.
// The blocker swallows every touch from its enable until 0.1 s after the splash has finished,
// then switches its own object off: the engine's input is reset each frame (so the game reads
// no touch) and the blocker's full-screen image takes every press on the canvas.

#include "platform/canvas/CanvasGroup.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "support/update/Updatables.h"

namespace lotmerge::UI::Widgets {

class SplashScreen : public scene::Component {
public:
    // Whether the splash of this run has finished showing (its fade may still run).
    static bool IsFinished() { return _finished; }
    // Whether splashes show at all (a window run's does; a headless run's is over at once, as
    // an engine without a splash screen reports it finished).
    static void SetShown(bool shown) { _shown = shown; }
    static bool Shown() { return _shown; }
    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;

private:
    float _showDuration = 0.6f;  // [Units: s] the name shows fully
    float _fadeDuration = 0.2f;  // [Units: s] then fades out
    scene::Ref<scene::SceneObject> _root;
    scene::Ref<canvas::CanvasGroup> _cg;
    float _elapsed = 0.0f;
    tween::TweenPtr _fade;
    static inline bool _finished = false;
    static inline bool _shown = true;
};

class SplashScreenBlocker : public scene::Component, public UpdateSys::IUpdatable {
public:
    ~SplashScreenBlocker() override;
    void ReadFields(scene::FieldReader& f) override;
    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _delayBeforeDisable = 0.1f;  // [Units: s] after the splash has finished
    float _delayTimer = 0.0f;
    bool _delayBeforeHiding = false;
};

}  // namespace lotmerge::UI::Widgets
