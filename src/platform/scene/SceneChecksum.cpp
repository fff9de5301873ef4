/*
 * Folds a scene into an object count and one running 64-bit hash. ChecksumOf seeds the hash, then
 * Visit feeds each root's subtree into the same sum, so reordering roots or siblings normally
 * changes the result.
 */
#include "platform/scene/SceneChecksum.h"

#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::scene {

namespace {

constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void Mix(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // The XOR comes before the multiply, which is what makes this FNV-1a; the unsigned product
        // wraps modulo 2^64.
        hash ^= bytes[i];
        hash *= kFnvPrime;
    }
}

// Floats are hashed by their bits, so 0.0 and -0.0 count as different.
void MixFloats(std::uint64_t& hash, const float* values, int count) {
    for (int i = 0; i < count; ++i)
        Mix(hash, &values[i], sizeof(float));
}

void Visit(const SceneObject& object, SceneChecksum& sum) {
    ++sum.Objects;
    Mix(sum.Hash, object.Name().data(), object.Name().size());
    const unsigned char active = object.ActiveSelf() ? 1 : 0;
    Mix(sum.Hash, &active, 1);
    const Transform& t = object.GetTransform();
    const glm::vec3 position = t.LocalPosition();
    const glm::quat rotation = t.LocalRotation();
    const glm::vec3 scale = t.LocalScale();
    const float values[10] = {position.x, position.y, position.z, rotation.x, rotation.y,
                              rotation.z, rotation.w, scale.x,    scale.y,    scale.z};
    MixFloats(sum.Hash, values, 10);
    const std::size_t children = object.ChildCount();
    // Without the count, A holding B and C would hash like A holding B holding C, since both are
    // visited as A, B, C.
    Mix(sum.Hash, &children, sizeof children);
    for (std::size_t i = 0; i < children; ++i)
        Visit(object.Child(i), sum);
}

}  // namespace

SceneChecksum ChecksumOf(const Scene& scene) {
    SceneChecksum sum;
    sum.Hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        Visit(scene.Root(i), sum);
    return sum;
}

}  // namespace lotmerge::scene
