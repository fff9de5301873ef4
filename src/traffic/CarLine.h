#pragma once
// A car line: the queue that one or more spawners feed. Its entity holds the line's car count
// and capacity, the point a car drives to when its wait runs out, and the point its cars
// drive to when the day ends; the values are set when a level has been generated.
//
// Authored fields: "endPointTolerance" (world units, default 0.1: how close counts as
// arrived at either point), "returnPoint", "gameOverReturnPoint" (paths to transforms),
// "entityBehaviour" (path to the bridge; default: the one on this object).

#include <glm/vec3.hpp>

#include "frame/BridgeRef.h"
#include "frame/EntityBehaviour.h"
#include "frame/HubPayloads.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace lotmerge::Cars {

class CarLine : public scene::Component {
public:
    // The line's entity; null while its bridge is not initialised.
    ecs::Entity Entity() const;
    glm::vec3 ReturnPoint() const;
    glm::vec3 GameOverReturnPoint() const;
    float EndPointTolerance() const { return _endPointTolerance; }

    void SetPoints(scene::Transform* returnPoint, scene::Transform* gameOverReturnPoint);
    // Capacity from the level, both points with the squared tolerance.
    void SetupValues(const SignalsFramework::LevelMetaData& level);

    void ReadFields(scene::FieldReader& fields) override;

protected:
    void Awake() override;

private:
    EntitiesExt::EntityBehaviour* Bridge() const;

    float _endPointTolerance = 0.1f;
    scene::Ref<scene::Transform> _returnPoint;
    scene::Ref<scene::Transform> _gameOverReturnPoint;
    EntitiesExt::BridgeRef _entityBehaviour;
};

}  // namespace lotmerge::Cars
