#pragma once
// A part of the car's scene object: the points next to the car where its visitor appears. It
// attaches itself to the car's entity, so visitor spawning can fetch it from there.
//
// Authored fields: "visitorSpawnPoints" (paths to transforms of the car's template),
// "entityBehaviour" (path to the entity bridge, default: the one on this object).

#include <vector>

#include "frame/BridgeRef.h"
#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace lotmerge::Levels {

class VisitorSpawner : public scene::Component, public EntitiesExt::IEntitySupplier {
public:
    const std::vector<scene::Ref<scene::Transform>>& VisitorSpawnPoints() const {
        return _visitorSpawnPoints;
    }
    void SetVisitorSpawnPoints(std::vector<scene::Ref<scene::Transform>> points) {
        _visitorSpawnPoints = std::move(points);
    }

    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;
    void ReadFields(scene::FieldReader& fields) override;

private:
    std::vector<scene::Ref<scene::Transform>> _visitorSpawnPoints;
    EntitiesExt::BridgeRef _entityBehaviour;
};

}  // namespace lotmerge::Levels
