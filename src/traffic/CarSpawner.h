#pragma once
// A car spawner on the map: feeds its car line with cars that appear at its spawn point. Its
// entity carries the level's wait for each car and its spawn timing and daily limit (set when
// a level has been generated), and is marked Active when play starts.
//
// Authored fields: "carLine" (path to the CarLine it feeds), "spawnPoint" (path to a transform;
// default: this object), "entityBehaviour" (path to the bridge; default: the one on this
// object), and the map element's "customId".

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/level/MapElement.h"
#include "frame/BridgeRef.h"
#include "frame/EntityBehaviour.h"
#include "frame/HubPayloads.h"
#include "frame/IEntitySupplier.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace lotmerge::Cars {
class CarLine;
}

namespace lotmerge::Spawning {

class CarSpawner : public Levels::MapElement, public EntitiesExt::IEntitySupplier {
public:
    // The line's entity; null when there is no line or its entity is not initialised.
    ecs::Entity CarLine() const;
    Cars::CarLine* Line() const { return _carLine.Get(); }
    void SetCarLine(Cars::CarLine* line);
    glm::vec3 SpawnPos() const;
    glm::quat SpawnRot() const;
    ecs::Entity Entity() const;

    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;
    // The level's wait per car, spawn delay range and daily limit.
    void SetupSettings(const SignalsFramework::LevelMetaData& level);
    // Marks the spawner Active when it is in use on the current map.
    void StartSpawning();

    void ReadFields(scene::FieldReader& fields) override;

protected:
    void Awake() override;

private:
    EntitiesExt::EntityBehaviour* Bridge() const;

    scene::Ref<Cars::CarLine> _carLine;
    scene::Ref<scene::Transform> _spawnPoint;
    EntitiesExt::BridgeRef _entityBehaviour;
};

}  // namespace lotmerge::Spawning
