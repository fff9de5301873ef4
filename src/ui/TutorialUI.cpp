/*
 * Moves, shows and pulses a tutorial finger on request; it decides nothing by itself. Callers
 * reach it through the static instance set in Awake, while SetupEntity passes it to its entity
 * bridge. Visibility lives in the root object, and _runningScaleAnim records whether a pulse was
 * started.
 */
#include "ui/TutorialUI.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::UI {

void TutorialUI::Awake() {
    _instance = this;
    Toggle(false);
}

void TutorialUI::OnDestroy() {
    // Clears the pointer only if it is still this one, so a newer finger stays registered.
    if (_instance == this) _instance = nullptr;
}

void TutorialUI::Toggle(bool state) {
    if (scene::SceneObject* root = _root.Get()) root->SetActive(state);
}

bool TutorialUI::IsShown() const {
    const scene::SceneObject* root = _root.Get();
    return root && root->ActiveSelf();
}

void TutorialUI::SetAnchoredPos(glm::vec2 position) {
    if (canvas::RectTransform* rect = _fingerRT.Get()) rect->SetAnchoredPosition(position);
}

glm::vec2 TutorialUI::AnchoredPos() const {
    const canvas::RectTransform* rect = _fingerRT.Get();
    return rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
}

void TutorialUI::DoScaleUpDownAnim() {
    // While the flag is set this does nothing, so a finger hidden with Toggle(false) is not shown
    // again until StopScaleAnim has run.
    if (_runningScaleAnim) return;
    Toggle(true);
    if (Tweening::ABTweener* tweener = _scaleTweener.Get()) tweener->DoB();
    _runningScaleAnim = true;
}

void TutorialUI::StopScaleAnim() {
    // Leaves the finger's visibility as it is.
    _runningScaleAnim = false;
    if (Tweening::ABTweener* tweener = _scaleTweener.Get()) tweener->Stop();
}

void TutorialUI::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    if (EntitiesExt::EntityBehaviour* bridge = _entityBehaviour.Get()) bridge->Add(this);
}

void TutorialUI::ReadFields(scene::FieldReader& f) {
    f.Read("root", _root);
    f.Read("fingerRT", _fingerRT);
    f.Read("scaleTweener", _scaleTweener);
    f.Read("entityBehaviour", _entityBehaviour);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::TutorialUI, "TutorialUI")
