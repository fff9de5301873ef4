/*
 * Shows an upgrade level as a row of lit stars and lets the display follow a building. Following
 * goes through the entity bridge and is skipped until that is initialized, while visibility and
 * stars are set directly on the scene objects.
 */
#include "economy/BuildingUpgradeLevel.h"

#include "feedback/EntityModel.h"
#include "frame/components/Movement.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::Buildings {

void BuildingUpgradeLevel::ReadFields(scene::FieldReader& fields) {
    fields.Read("stars", _stars);
    fields.Read("entityBehaviour", _entityBehaviour.Authored());
}

void BuildingUpgradeLevel::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    if (EntitiesExt::EntityBehaviour* bridge = _entityBehaviour.Get(Object()))
        bridge->AddTransformIgnoreIfSet(GetTransform());
}

void BuildingUpgradeLevel::Follow(ecs::Entity target, glm::vec3 offset) {
    EntitiesExt::EntityBehaviour* bridge = _entityBehaviour.Get(Object());
    if (bridge && bridge->IsInitialized())
        bridge->AddSet(Movement::FollowEntity{target, glm::vec3(0.0f), offset});
}

void BuildingUpgradeLevel::Toggle(bool state) {
    Object().SetActive(state);
}

void BuildingUpgradeLevel::SetUpgradeLevel(std::int32_t level) {
    Toggle(true);
    _litStars = 0;
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        // The index is cast to a signed type so that a negative level lights nothing. With three
        // stars, level 2 lights indices 0 and 1, and level 5 lights all three. A star whose
        // reference is null still counts as lit.
        const bool lit = static_cast<std::int64_t>(i) < level;
        if (Visuals::EntityModelAttachment* star = _stars[i].Get()) star->SetState(lit);
        _litStars += lit ? 1 : 0;
    }
}

}  // namespace lotmerge::Buildings

LOTMERGE_REGISTER_COMPONENT(lotmerge::Buildings::BuildingUpgradeLevel, "BuildingUpgradeLevel");
