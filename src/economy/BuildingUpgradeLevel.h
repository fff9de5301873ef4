#pragma once
// The stars above a building that show its upgrade level: one star per level, lit for the
// levels reached. It follows the building's entity at an offset (FollowEntity), so the stars
// move with a building the player carries, and is hidden while the spot has no building.
//
// Authored fields: "stars" (paths to the star attachments, in order), "entityBehaviour" (path
// to the entity bridge, default: the one on this object).

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "frame/BridgeRef.h"
#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lotmerge::Visuals {
class EntityModelAttachment;
}

namespace lotmerge::Buildings {

class BuildingUpgradeLevel : public scene::Component, public EntitiesExt::IEntitySupplier {
public:
    // Registers the transform with the bridge unless one is registered already.
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;
    // Keeps the display at the target's position plus `offset` (through the bridge's buffer).
    void Follow(ecs::Entity target, glm::vec3 offset);
    // Shows or hides the display.
    void Toggle(bool state);
    // Shows the display with stars 0 .. level - 1 lit and the rest unlit.
    void SetUpgradeLevel(std::int32_t level);

    // Lit stars as last set (tests and the overlay).
    std::int32_t LitStars() const { return _litStars; }

    void ReadFields(scene::FieldReader& fields) override;

private:
    std::vector<scene::Ref<Visuals::EntityModelAttachment>> _stars;
    EntitiesExt::BridgeRef _entityBehaviour;
    std::int32_t _litStars = 0;
};

}  // namespace lotmerge::Buildings
