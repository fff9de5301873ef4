#pragma once
// The base of every element a map places (spots, spawners, road blocks, despawn points, the
// ground): a pooled scene object with an id inside its map. The level spawner takes it from the
// generic pool, places it with SetTRS and gives it its id with SetCustomId; it goes back to the
// pool only by decommissioning (IsAvailable is always false). Kinds with entities extend
// SetTRS and SetCustomId to copy the placement and the id into them.
//
// Authored fields: "customId" (integer, default 0 = none); the map's id replaces it on placement.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "support/pooling/IGenericPoolElement.h"

namespace lotmerge::Levels {

class MapElement : public Pooling::PoolElement {
public:
    static constexpr std::int32_t NoId = 0;

    std::int32_t CustomId() const { return _customId; }
    // World position and rotation, and the local scale, of the element's transform.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LocalScale() const;

    // World position and rotation together, then the local scale.
    virtual void SetTRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale);
    virtual void SetCustomId(std::int32_t id);

    void ReadFields(scene::FieldReader& fields) override;

private:
    std::int32_t _customId = NoId;
};

}  // namespace lotmerge::Levels
