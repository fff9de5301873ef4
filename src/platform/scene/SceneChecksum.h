#pragma once
// A checksum of a scene's objects for replay checks, beside the world's (ecs::ChecksumOf):
// every object's name, own active flag and local position, rotation and scale, depth first
// from the roots in order, hashed with FNV-1a (64 bit). Components are not read.

#include <cstdint>

namespace lotmerge::scene {

class Scene;

struct SceneChecksum {
    std::uint32_t Objects = 0;
    std::uint64_t Hash = 0;

    friend bool operator==(const SceneChecksum&, const SceneChecksum&) = default;
};

SceneChecksum ChecksumOf(const Scene& scene);

}  // namespace lotmerge::scene
