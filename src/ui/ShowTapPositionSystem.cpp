/*
 * Places a marker under the held touch on each update. The system reads the held-touch singleton
 * once, then switches each marker on or off and moves it, going from screen pixels to a 0..1
 * viewport position and on to an offset from the canvas centre. ShowTapPosition holds the scene
 * references and the conversion, and the system keeps no touch state between updates. A marker is
 * found only after SetupEntity has passed it to its entity bridge.
 */
#include "ui/ShowTapPositionSystem.h"

#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/input/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::UI::Widgets {

// ---- ShowTapPosition ----

void ShowTapPosition::Toggle(bool state) {
    if (scene::SceneObject* root = _root.Get()) root->SetActive(state);
}

void ShowTapPosition::SetByInputPos(glm::vec3 inputPos) {
    if (canvas::RectTransform* target = _targetRT.Get()) {
        const glm::vec3 p = ScreenToCanvasPosition(inputPos);
        target->SetAnchoredPosition({p.x, p.y});
    }
}

// On a 1000 x 2000 screen a touch at (750, 500) becomes the viewport position (0.75, 0.25). Each
// axis is guarded by itself against division by zero.
glm::vec3 ShowTapPosition::ScreenToCanvasPosition(glm::vec3 screenPos) const {
    // No screen yet: the middle.
    const float w = static_cast<float>(input::Screen::Width());
    const float h = static_cast<float>(input::Screen::Height());
    const float x = w > 0.0f ? screenPos.x / w : 0.5f;
    const float y = h > 0.0f ? screenPos.y / h : 0.5f;
    return ViewportToCanvasPosition({x, y, 0.0f});
}

glm::vec3 ShowTapPosition::ViewportToCanvasPosition(glm::vec3 viewportPos) const {
    const canvas::RectTransform* canvasRect = _canvas.Get();
    const glm::vec2 size = canvasRect ? canvasRect->LocalRect().size : glm::vec2(0.0f);
    // Subtracting 0.5 moves the origin from the corner to the centre: (0.75, 0.25) on an 800 x
    // 1600 canvas gives (200, -400). Without a canvas the size is zero, so the result is the
    // centre.
    return {(viewportPos.x - 0.5f) * size.x, (viewportPos.y - 0.5f) * size.y, 0.0f};
}

void ShowTapPosition::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    // The entity and command buffer are not needed, as the bridge attaches the component the
    // marker query looks for.
    if (EntitiesExt::EntityBehaviour* bridge = _entityBehaviour.Get()) bridge->Add(this);
}

void ShowTapPosition::ReadFields(scene::FieldReader& f) {
    f.Require("canvas", _canvas);
    f.Require("root", _root);
    f.Require("targetRT", _targetRT);
    f.Require("entityBehaviour", _entityBehaviour);
}

// ---- ShowTapPositionSystem ----

void ShowTapPositionSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void ShowTapPositionSystem::OnCreate() {
    // Only the markers decide whether this runs.
    _markerQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<ecs::Managed<ShowTapPosition>>());
    // Created through the entity manager so that it does not gate the system: OnUpdate must also
    // run without a touch, or the marker would never be hidden after release.
    _tapHeldQuery =
        EntityManager().CreateEntityQuery(ecs::QueryDesc().ReadOnly<Input::TapHeldData>());
}

void ShowTapPositionSystem::OnUpdate() {
    Input::TapHeldData data{};
    const bool held = _tapHeldQuery.TryGetSingleton(data);
    // Without a touch the position falls back to default data, so the marker is still moved, but
    // its root has been switched off.
    if (!held) data = Input::TapHeldData{};
    for (const ecs::Entity e : _markerQuery.ToEntityArray()) {
        ShowTapPosition* marker = EntityManager().GetManagedComponent<ShowTapPosition>(e);
        if (!marker) continue;
        marker->Toggle(held);
        marker->SetByInputPos(data.InputPos);
    }
}

}  // namespace lotmerge::UI::Widgets

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::Widgets::ShowTapPosition, "ShowTapPosition")
LOTMERGE_REGISTER_SYSTEM(lotmerge::UI::Widgets::ShowTapPositionSystem);
