/*
 * Ties a mergeable building to its data, its spot and its visuals. Initialize stores the data and
 * spot and passes the data on to the entity and the merge setup; SetupModel then pools the model
 * named by that data and looks for an entrance in it. Two tweeners share the building's look: the
 * spawn one plays its appearance, the scale one its pulse.
 */
#include "economy/Building.h"

#include "content/records/BuildingData.h"
#include "economy/BuildingEntrance.h"
#include "economy/BuildingSpot.h"
#include "feedback/EntityModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "support/pooling/PoolingExt.h"
#include "support/tweeners/ABTweener.h"

namespace lotmerge::Buildings {

BuildingSpot* Building::Spot() const {
    return _spot.Get();
}

glm::vec3 Building::EntrancePosition() const {
    // A building whose model has no entrance, or that has no model yet, uses its own position
    // instead.
    if (const BuildingEntrance* entrance = _entrance.Get()) return entrance->Position();
    return Position();
}

void Building::SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) {
    MergeBehaviour::SetupEntity(entity, buffer);
    if (EntitiesExt::EntityBehaviour* bridge = Bridge()) bridge->Add(this);
}

void Building::Initialize(const BuildingData& data, BuildingSpot& spot) {
    _data = &data;
    _spot = spot;
    EntitiesExt::EntityBehaviour* bridge = Bridge();
    // Without an initialized bridge there is no entity to carry the data, and it is kept in _data
    // alone.
    if (bridge && bridge->IsInitialized())
        bridge->EntityManager()->AddManagedComponent(bridge->Entity(), &data);
    SetupMergeData(data);
}

void Building::SetupModel() {
    // Cleared before the early return, so an entrance of the previous model is not kept when there
    // is no data, no pooled model or no entrance in the new one.
    _entrance.Reset();
    if (!_data) return;
    auto* model = Pooling::PoolingExt::Pool<Visuals::EntityModel>(_data->ModelTemplate().Asset);
    if (model) {
        if (auto* entrance = model->Object().GetComponentInChildren<BuildingEntrance>(true))
            _entrance = *entrance;
    }
    // Also reached with a null model when the pool supplies none.
    Attach(model);
}

void Building::PlaySpawnAnim() {
    // The pulse is the scale tweener's state B; the building appears from its state A.
    if (Tweening::ABTweener* scale = ScaleTweener()) {
        scale->Stop();
        scale->ForceA();
    }
    if (Tweening::ABTweener* spawn = _spawnTweener.Get()) {
        // Forcing A before playing to B restarts the animation from its beginning, even if the
        // last one ended at B.
        spawn->Stop();
        spawn->ForceA();
        spawn->DoB();
    }
}

void Building::Commission() {
    MergeBehaviour::Commission();
    // An appear animation cut short by decommissioning would otherwise leave it small.
    if (Tweening::ABTweener* spawn = _spawnTweener.Get()) {
        spawn->Stop();
        spawn->ForceB();
    }
}

void Building::ReadFields(scene::FieldReader& fields) {
    MergeBehaviour::ReadFields(fields);
    fields.Read("spawnTweener", _spawnTweener);
}

}  // namespace lotmerge::Buildings

LOTMERGE_REGISTER_COMPONENT(lotmerge::Buildings::Building, "Building");
