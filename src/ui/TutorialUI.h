#pragma once
// The tutorials' finger on the canvas: hidden at creation; the tutorial systems place it by
// anchored position (canvas units from the canvas centre), show and hide it, and pulse it over
// a spot the player can buy. Its entity carries Tutorials.TutorialData (the sweep's clock) and
// this component, which is how the systems find it.
//
// The systems reach the component itself through Instance (the one alive last, null once it is
// destroyed), so a world torn down after its scene never touches a destroyed finger.
//
// Authored fields: `root` (the object shown and hidden), `fingerRT` (the rectangle placed),
// `scaleTweener` (the pulse, played to B), `entityBehaviour` (the bridge of its entity).

#include <glm/vec2.hpp>

#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "support/tweeners/ABTweener.h"

namespace lotmerge::UI {

class TutorialUI : public scene::Component, public EntitiesExt::IEntitySupplier {
public:
    static TutorialUI* Instance() { return _instance; }

    void Toggle(bool state);
    void SetAnchoredPos(glm::vec2 position);
    // Shows the finger and starts the pulse, unless it already runs.
    void DoScaleUpDownAnim();
    void StopScaleAnim();

    bool IsShown() const;
    bool IsPulsing() const { return _runningScaleAnim; }
    // Where the finger points, in canvas units from the canvas centre.
    glm::vec2 AnchoredPos() const;

    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& ecb) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;
    void OnDisable() override { StopScaleAnim(); }
    void OnDestroy() override;

private:
    scene::Ref<scene::SceneObject> _root;
    scene::Ref<canvas::RectTransform> _fingerRT;
    scene::Ref<Tweening::ABTweener> _scaleTweener;
    scene::Ref<EntitiesExt::EntityBehaviour> _entityBehaviour;
    bool _runningScaleAnim = false;

    static inline TutorialUI* _instance = nullptr;
};

}  // namespace lotmerge::UI
