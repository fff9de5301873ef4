#pragma once
// The car's scene object: a mergeable with a path follower. It enters a line with the line
// components of its kind, gets a pooled model of its kind (and, for a car in line, the forward
// casts that stop it behind other cars), and can be picked up once it has a parking spot.

//
// Authored fields, besides MergeBehaviour's: "pathfinder" (path to its EntityPathfinder, which
// is set to initialise manually; default: the one on this object).

#include "interaction/MergeBehaviour.h"
#include "platform/scene/Ref.h"

namespace lotmerge::AI {
class EntityPathfinder;
}

namespace lotmerge::Cars {

class CarData;

class Car : public Merging::MergeBehaviour {
public:
    // The entity has Selected; false while the bridge is not initialised.
    bool IsSelected() const;
    // Only a car with a parking spot (Occupies) can be picked up.
    bool CanBeDragged() const override;

    // Registers its transform, then attaches itself to the entity.
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override;

    // DataId and the line components of the kind, through the begin-frame buffer; then the
    // path follower joins the entity.
    void InitAsInLine(const CarData& data);
    // A model of the kind from the pool; with setupDetection also the obstacle cast settings
    // (offset = the model's cast offset + the model root's local position).
    void SetupModel(const CarData& data, bool setupDetection);

    AI::EntityPathfinder* Pathfinder() const;

    // Back to the pool, counted when the car was in play (RetiredCount).
    void Decommission() override;
    // Cars in play that went back to their pool (merged away, driven off, cleared with their
    // level) since the program started; run reports count from a baseline.
    static std::int64_t RetiredCount();

    void ReadFields(scene::FieldReader& fields) override;

private:
    scene::Ref<AI::EntityPathfinder> _pathfinder;
};

}  // namespace lotmerge::Cars
