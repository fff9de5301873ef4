#pragma once
// A road block on the map: cars in line stop when their road-block cast reaches it, and its
// barrier swings open while an unselected car stands in its opening zone and some car drives
// to a parking spot. Its entity's transform is the detection point, from which the reward
// cast (length 3, radius 0.3 by default) looks for passing cars.
//
// Authored fields: "rotationTweener" (path to the barrier's two-state tweener: A closed,
// B open), "detectionDistance", "detectionRadius" (world units), "detectionPoint" (path to a
// transform; default: this object), "carOpenPoint" (path to the opening zone's centre, whose
// local scale x is the zone's radius), "entityBehaviour", and the map element's "customId".

#include <glm/vec3.hpp>

#include "content/level/MapElement.h"
#include "frame/BridgeRef.h"
#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace lotmerge::Tweening {
class ABTweener;
}

namespace lotmerge::Movement {

class RoadBlock : public Levels::MapElement, public EntitiesExt::IEntitySupplier {
public:
    bool IsOpen() const { return _isOpen; }
    // Centre and radius of the opening zone.
    glm::vec3 CloseDetectionPos() const;
    float CloseDetectionRadius() const;
    ecs::Entity Entity() const;

    // Swing to open or closed; nothing when already there, so a running swing goes on.
    void Open();
    void Close();
    // Closed at once, without a swing; then in use.
    void Commission() override;

    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;
    void ReadFields(scene::FieldReader& fields) override;

private:
    EntitiesExt::EntityBehaviour* Bridge() const;
    scene::Transform& DetectionPoint() const;

    scene::Ref<Tweening::ABTweener> _rotationTweener;
    float _detectionDistance = 3.0f;
    float _detectionRadius = 0.3f;
    scene::Ref<scene::Transform> _detectionPoint;
    scene::Ref<scene::Transform> _carOpenPoint;
    EntitiesExt::BridgeRef _entityBehaviour;
    bool _isOpen = false;
};

}  // namespace lotmerge::Movement
