/*
 * Copies a line's authored points and the level's capacity onto the line's entity. Awake
 * subscribes SetupValues to the level-generated signal, and each such signal writes the values
 * afresh. From there CarSpawnerSystem reads the count and the point for expired waits, and
 * CarReturnSystem reads the game-over point.
 */
#include "traffic/CarLine.h"

#include "content/records/LevelData.h"
#include "frame/Hub.h"
#include "frame/components/Destinations.h"
#include "frame/components/Spawning.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::Cars {

EntitiesExt::EntityBehaviour* CarLine::Bridge() const {
    return _entityBehaviour.Get(Object());
}

ecs::Entity CarLine::Entity() const {
    return _entityBehaviour.EntityOf(Object());
}

glm::vec3 CarLine::ReturnPoint() const {
    const scene::Transform* t = _returnPoint.Get();
    // A point that is not set falls back to the line's own position.
    return t ? t->Position() : GetTransform().Position();
}

glm::vec3 CarLine::GameOverReturnPoint() const {
    const scene::Transform* t = _gameOverReturnPoint.Get();
    return t ? t->Position() : GetTransform().Position();
}

void CarLine::SetPoints(scene::Transform* returnPoint, scene::Transform* gameOverReturnPoint) {
    // Null clears the reference. The entity holds positions, not references, so new points reach
    // it only at the next SetupValues.
    _returnPoint = returnPoint ? scene::Ref<scene::Transform>(*returnPoint) : nullptr;
    _gameOverReturnPoint =
        gameOverReturnPoint ? scene::Ref<scene::Transform>(*gameOverReturnPoint) : nullptr;
}

void CarLine::Awake() {
    // The handler holds a bare this, so the subscription must not outlive the line; Disposables
    // keeps it for that reason.
    Disposables().Add(SignalsFramework::Hub::LevelGenerationCompleted.Subscribe(
        [this](const SignalsFramework::LevelMetaData& level) { SetupValues(level); }));
}

void CarLine::SetupValues(const SignalsFramework::LevelMetaData& level) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    // A pooled line that is not on the current map has no entity to set up.
    if (!bridge || !bridge->IsInitialized() || !level.LevelData) return;
    // Both points carry the squared tolerance, to be compared with a squared distance: the default
    // 0.1 is stored as 0.01.
    const float toleranceSqr = _endPointTolerance * _endPointTolerance;
    // The count starts again from zero. CarSpawnerSystem spawns while the count is below the
    // capacity, so a capacity of 4 admits a car at 3 and none at 4.
    bridge->Set(Spawning::QuantityPerLine{0, level.LevelData->MaxCarsPerLine()});
    bridge->Set(Movement::MoveToOnDelayComplete{ReturnPoint(), toleranceSqr});
    bridge->Set(Cars::GameOverReturnPoint{GameOverReturnPoint(), toleranceSqr});
}

void CarLine::ReadFields(scene::FieldReader& fields) {
    fields.Read("endPointTolerance", _endPointTolerance);
    fields.Read("returnPoint", _returnPoint);
    fields.Read("gameOverReturnPoint", _gameOverReturnPoint);
    fields.Read("entityBehaviour", _entityBehaviour.Authored());
}

}  // namespace lotmerge::Cars

LOTMERGE_REGISTER_COMPONENT(lotmerge::Cars::CarLine, "CarLine");
