#pragma once
// Small widgets for promotional recordings and looping animations.
//
// PromoUI hides its hand at creation; ToggleHand shows or hides it, ToggleMainUI flips the main
// and the tutorial canvases on or off (for recording the lot without the interface). Nothing
// in the game calls them: they are for a debug control or a recording set-up.
//
// TweenAnimation is a looping tween (a yoyo of its object's scale), started with its object.
// PauseTweenersOnState plays such an animation while its object is enabled and pauses it while
// it is disabled, so a hidden object's loop does not run on.

#include <glm/vec3.hpp>

#include "platform/canvas/Canvas.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace lotmerge::UI::Widgets {

class PromoUI : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;
    void ToggleHand(bool state);
    void ToggleMainUI();

protected:
    void Awake() override { ToggleHand(false); }

private:
    scene::Ref<canvas::Canvas> _mainUI;
    scene::Ref<canvas::Canvas> _tutorialUI;
    scene::Ref<scene::SceneObject> _handObject;
};

class TweenAnimation : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;
    void Play();
    void Pause();
    bool IsPlaying() const { return _tween && _tween->IsPlaying(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    scene::Ref<scene::Transform> _target;
    glm::vec3 _scale{1.1f};
    float _duration = 0.5f;  // [Units: s] one way of the yoyo
    tween::TweenPtr _tween;
    bool _paused = false;
};

class PauseTweenersOnState : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    scene::Ref<TweenAnimation> _animation;
};

}  // namespace lotmerge::UI::Widgets
