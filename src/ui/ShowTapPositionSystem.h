#pragma once
// A marker that follows the player's held touch on a canvas: shown exactly while the held-touch
// singleton exists, at its screen position turned into canvas units from the canvas centre.
// The marker's scene object carries an entity whose managed component is the ShowTapPosition;
// the system (after the simulation, main thread) runs only while such an entity exists.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "platform/canvas/RectTransform.h"
#include "platform/ecs/System.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::UI::Widgets {

class ShowTapPosition : public scene::Component, public EntitiesExt::IEntitySupplier {
public:
    void Toggle(bool state);
    // `inputPos` in screen pixels, origin bottom-left.
    void SetByInputPos(glm::vec3 inputPos);
    glm::vec3 ScreenToCanvasPosition(glm::vec3 screenPos) const;
    glm::vec3 ViewportToCanvasPosition(glm::vec3 viewportPos) const;

    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& ecb) override;
    void ReadFields(scene::FieldReader& f) override;

private:
    scene::Ref<canvas::RectTransform> _canvas;
    scene::Ref<scene::SceneObject> _root;
    scene::Ref<canvas::RectTransform> _targetRT;
    scene::Ref<EntitiesExt::EntityBehaviour> _entityBehaviour;
};

class ShowTapPositionSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _tapHeldQuery;
    ecs::EntityQuery _markerQuery;
};

}  // namespace lotmerge::UI::Widgets
