/*
 * Scene side of a spawner, which fills its entity in steps: SetupEntity attaches the object, the
 * level-generated signal writes the wait and the spawn settings, and the game-started signal adds
 * Active. The query of CarSpawnerSystem asks for all of these, so the spawner stays idle until the
 * last one is there. From then on the system calls back for the line's entity and the spawn pose.
 */
#include "traffic/CarSpawner.h"

#include "content/records/LevelData.h"
#include "frame/Hub.h"
#include "frame/components/Identity.h"
#include "frame/components/Spawning.h"
#include "frame/components/Timing.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "traffic/CarLine.h"

namespace lotmerge::Spawning {

EntitiesExt::EntityBehaviour* CarSpawner::Bridge() const {
    return _entityBehaviour.Get(Object());
}

ecs::Entity CarSpawner::Entity() const {
    return _entityBehaviour.EntityOf(Object());
}

ecs::Entity CarSpawner::CarLine() const {
    const Cars::CarLine* line = _carLine.Get();
    // Resolved through the line on each call, so no entity from an earlier level is kept.
    return line ? line->Entity() : ecs::Entity::Null();
}

void CarSpawner::SetCarLine(Cars::CarLine* line) {
    _carLine = line ? scene::Ref<Cars::CarLine>(*line) : nullptr;
}

glm::vec3 CarSpawner::SpawnPos() const {
    const scene::Transform* t = _spawnPoint.Get();
    // SpawnRot tests the same reference, so position and rotation come from one transform.
    return t ? t->Position() : GetTransform().Position();
}

glm::quat CarSpawner::SpawnRot() const {
    const scene::Transform* t = _spawnPoint.Get();
    return t ? t->Rotation() : GetTransform().Rotation();
}

void CarSpawner::Awake() {
    using SignalsFramework::Hub;
    Disposables().Add(Hub::GameStarted.Subscribe([this](const rx::Unit&) { StartSpawning(); }));
    Disposables().Add(Hub::LevelGenerationCompleted.Subscribe(
        [this](const SignalsFramework::LevelMetaData& level) { SetupSettings(level); }));
}

void CarSpawner::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    if (EntitiesExt::EntityBehaviour* bridge = Bridge()) bridge->Add(this);
}

void CarSpawner::SetupSettings(const SignalsFramework::LevelMetaData& level) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    // A pooled spawner that is not on the current map has no entity to set up.
    if (!bridge || !bridge->IsInitialized() || !level.LevelData) return;
    const Levels::LevelData& data = *level.LevelData;
    // The spawner does not wait by this value itself; SpawnAt copies it to each car it spawns.
    bridge->Set(Timing::CarWaitDelay{data.CarWaitDelay()});
    // The limit is compared with a count that all spawners share: with a limit of 20, two spawners
    // produce 20 cars together, not 20 each.
    bridge->Set(SpawnerSettings{data.CarGenerationDelay(), data.MaxCarsToSpawnPerDay()});
}

void CarSpawner::StartSpawning() {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    // The signal also reaches spawners resting in the pool, and those must not become Active. Each
    // game start adds the mark again, since CarSpawnerSystem removes it at the daily limit.
    if (!IsCommissioned() || !bridge || !bridge->IsInitialized()) return;
    bridge->Add<GM::Active>();
}

void CarSpawner::ReadFields(scene::FieldReader& fields) {
    MapElement::ReadFields(fields);
    fields.Read("carLine", _carLine);
    fields.Read("spawnPoint", _spawnPoint);
    fields.Read("entityBehaviour", _entityBehaviour.Authored());
}

}  // namespace lotmerge::Spawning

LOTMERGE_REGISTER_COMPONENT(lotmerge::Spawning::CarSpawner, "CarSpawner");
