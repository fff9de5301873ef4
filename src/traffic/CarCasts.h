#pragma once
// The forward axis and cast origin shared by a car's road-block and obstacle casts: forward is
// Rotation applied to (0, 0, 1); the origin lies offset.z along forward and offset.y straight
// up from Position (offset.x is not used).

#include <glm/vec3.hpp>

#include "frame/components/Rewards.h"
#include "frame/components/Transforms.h"

namespace lotmerge::Movement {

struct CarCasts {
    static glm::vec3 Forward(const HybridTransformations::Rotation& rotation) {
        return rotation.AsForward();
    }
    static glm::vec3 Origin(const HybridTransformations::Position& position, glm::vec3 forward,
                            const DetectionSettings& settings) {
        const glm::vec3 offset = settings.RaycastOffset;
        return {position.Value.x + forward.x * offset.z,
                position.Value.y + forward.y * offset.z + offset.y,
                position.Value.z + forward.z * offset.z};
    }
};

}  // namespace lotmerge::Movement
