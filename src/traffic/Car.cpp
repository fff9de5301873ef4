/*
 * Ties a pooled car object to its entity. SetupEntity attaches the transform and the behaviour,
 * InitAsInLine puts the components of the kind on the entity, and SetupModel adds the model and,
 * on request, the cast settings. The entity steps go through the bridge and return quietly without
 * one, so the car needs its entity before it is dressed for a line. Decommission ends the cycle
 * and feeds a count shared by all cars.
 */
#include "traffic/Car.h"

#include "content/records/CarData.h"
#include "economy/EntityPathfinder.h"
#include "feedback/EntityModel.h"
#include "frame/components/Identity.h"
#include "frame/components/Merging.h"
#include "frame/components/Rewards.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "support/pooling/PoolingExt.h"
#include "traffic/TrafficSettings.h"

namespace lotmerge::Cars {

namespace {
std::int64_t carsRetired = 0;
}  // namespace

void Car::Decommission() {
    // IsCommissioned is read before the base class retires the car, so the count reflects the
    // state on entry; a call on a car that is not in play adds nothing.
    if (IsCommissioned()) ++carsRetired;
    MergeBehaviour::Decommission();
}

std::int64_t Car::RetiredCount() {
    return carsRetired;
}

bool Car::IsSelected() const {
    const EntitiesExt::EntityBehaviour* bridge = Bridge();
    return bridge && bridge->HasComponent<Merging::Selected>();
}

bool Car::CanBeDragged() const {
    const EntitiesExt::EntityBehaviour* bridge = Bridge();
    return bridge && bridge->HasComponent<Parking::Occupies>();
}

void Car::SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (!bridge) return;
    bridge->AddTransform(GetTransform());
    bridge->Add(this);
}

void Car::InitAsInLine(const CarData& data) {
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (!bridge || !bridge->IsInitialized()) return;
    data.SetupEntity(bridge->Entity(), bridge->Buffer());
    data.AddLineComponents(bridge->Entity(), bridge->Buffer());
    if (AI::EntityPathfinder* pathfinder = Pathfinder()) pathfinder->InitializeEntity();
}

AI::EntityPathfinder* Car::Pathfinder() const {
    // The authored reference wins. The fallback lookup runs on each call and may find nothing,
    // which is why InitAsInLine tests the result.
    if (AI::EntityPathfinder* authored = _pathfinder.Get()) return authored;
    return Object().GetComponent<AI::EntityPathfinder>();
}

void Car::SetupModel(const CarData& data, bool setupDetection) {
    auto* model = Pooling::PoolingExt::Pool<Visuals::EntityModel>(data.ModelTemplate().Asset);
    Attach(model);
    if (!setupDetection) return;
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    if (!bridge || !bridge->IsInitialized()) return;
    const RuntimeSettings::GameSettings& settings = TrafficSettings::Game();
    // Without a model the offset is zero and the casts start from the model root alone. A model
    // offset of (0, 0.5, 1) and a root at (0, 0.2, 0) add up to (0, 0.7, 1): 0.7 up and 1 forward
    // in CarCasts::Origin.
    const glm::vec3 modelOffset = model ? model->RaycastOffset() : glm::vec3(0.0f);
    bridge->AddSet(Movement::DetectionSettings{
        modelOffset + ModelRoot().LocalPosition(), settings.CarCastRadius(),
        settings.DistanceBetweenCars(), TrafficSettings::Mask(settings.ObstacleMask())});
}

void Car::ReadFields(scene::FieldReader& fields) {
    MergeBehaviour::ReadFields(fields);
    fields.Read("pathfinder", _pathfinder);
}

}  // namespace lotmerge::Cars

LOTMERGE_REGISTER_COMPONENT(lotmerge::Cars::Car, "Car");
