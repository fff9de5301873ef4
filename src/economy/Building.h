#pragma once
// A building's scene object: a mergeable that stands on a building spot, shows the model of
// its kind (with the entrance marker inside it) and plays an appear animation when bought.
// Buildings come from the pool of the game settings' building template; the spot sets them up.
//
// Authored fields: those of MergeBehaviour, and "spawnTweener" (path to a two-state tweener
// whose state B is the appeared building, or null).

#include <glm/vec3.hpp>

#include "interaction/MergeBehaviour.h"
#include "platform/scene/Ref.h"

namespace lotmerge::Tweening {
class ABTweener;
}

namespace lotmerge::Buildings {

class BuildingData;
class BuildingEntrance;
class BuildingSpot;

class Building : public Merging::MergeBehaviour {
public:
    const BuildingData* Data() const { return _data; }
    // The spot it stands on; null before Initialize or once the spot is gone.
    BuildingSpot* Spot() const;
    // The entrance marker of the model, or null when the model has none.
    BuildingEntrance* Entrance() const { return _entrance.Get(); }
    // World position of the entrance; the building's own position when its model has none.
    glm::vec3 EntrancePosition() const;

    // Remembers the kind and the spot, attaches the record to the entity and writes its
    // DataId and MergeData.
    void Initialize(const BuildingData& data, BuildingSpot& spot);
    // A model of the kind from the pool; finds the entrance marker in it (inactive parts too).
    void SetupModel();
    // From nothing to the full building: the pulse is stopped, the appear animation restarts.
    void PlaySpawnAnim();

    // Attaches itself to its entity as a Building too, beside its merge behaviour, so systems
    // can tell buildings from cars.
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;

    // A building taken from the pool stands at full size unless it plays its appear animation.
    void Commission() override;

    void ReadFields(scene::FieldReader& fields) override;

private:
    scene::Ref<Tweening::ABTweener> _spawnTweener;
    scene::Ref<BuildingSpot> _spot;
    const BuildingData* _data = nullptr;
    scene::Ref<BuildingEntrance> _entrance;
};

}  // namespace lotmerge::Buildings
