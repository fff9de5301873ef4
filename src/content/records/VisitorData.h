#pragma once
// One visitor kind: walking speed range, turning rate and arrival tolerance.

#include <string>
#include <utility>

#include "content/IdentifiedRecord.h"
#include "frame/IEntitySupplier.h"
#include "platform/ecs/CommandBuffer.h"
namespace lotmerge::Content {
class RecordReader;
}

namespace lotmerge::Visitors {

class VisitorData : public Content::IdentifiedRecord, public EntitiesExt::IEntitySupplier {
public:
    explicit VisitorData(std::string id);

    // A fresh uniform draw in [MoveSpeedMin, MoveSpeedMax] (both included) on every call.
    float MoveSpeed() const;
    float MoveSpeedMin() const { return _moveSpeedMin; }  // world units per second
    float MoveSpeedMax() const { return _moveSpeedMax; }
    float RotationSpeed() const { return _rotationSpeed; }          // radians per second
    float EndPointTolerance() const { return _endPointTolerance; }  // world units
    float EndPointToleranceSqr() const { return _endPointTolerance * _endPointTolerance; }

    // Records sets of MoveSpeed (a fresh draw) and RotationSpeed.
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& commands) const;
    // The same, as the supplier of a visitor's entity.
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& commands) override {
        std::as_const(*this).SetupEntity(entity, commands);
    }

private:
    friend class Content::RecordReader;

    float _moveSpeedMin = 1.5f;       // [Units: wu/s] [Limit: >0]
    float _moveSpeedMax = 2.2f;       // [Units: wu/s] [Limit: >0, >= _moveSpeedMin]
    float _rotationSpeed = 2.0f;      // [Units: rad/s] [Limit: >0] turning rate
    float _endPointTolerance = 0.1f;  // [Units: wu] [Limit: >=0] authored as a distance,
                                      // compared squared (EndPointToleranceSqr)
};

}  // namespace lotmerge::Visitors
