/*
 * Walks the live entities once in index order and folds each into an entity hash and into one
 * running hash per component type it has. The per-type hashes and counts sit in arrays indexed by
 * type id, sized from the registry at the start, so no type may be registered during the walk.
 * Afterwards the types in use are copied out and sorted by name.
 */
#include "platform/ecs/WorldChecksum.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/TypeRegistry.h"

namespace lotmerge::ecs {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Continues from the hash passed in, so successive calls act like one call over the joined bytes.
void Mix(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= kFnvPrime;
    }
}

// Fields go in one at a time, so any padding inside the handle stays out of the hash.
void MixEntity(std::uint64_t& hash, Entity e) {
    Mix(hash, &e.Index, sizeof e.Index);
    Mix(hash, &e.Version, sizeof e.Version);
}

}  // namespace

WorldChecksum ChecksumOf(EntityManager& entities) {
    const std::size_t types = TypeRegistry::Count();
    std::vector<std::uint64_t> hashes(types, kFnvOffset);
    std::vector<std::uint32_t> counts(types, 0);
    // A value is hashed from a copy whose padding is cleared; max_align_t covers every
    // component the game has (a stricter alignment would only make the copy unaligned).
    std::vector<std::max_align_t> scratch;
    WorldChecksum sum;
    sum.Entities = kFnvOffset;
    for (std::uint32_t index = 0; index < entities.IndexCapacity(); ++index) {
        if (!entities.AliveAt(index)) continue;
        const Entity e = entities.EntityAt(index);
        MixEntity(sum.Entities, e);
        ++sum.EntityCount;
        entities.MaskAt(index).ForEachSet([&](ComponentTypeId id) {
            const ComponentTypeInfo& info = TypeRegistry::Get(id);
            MixEntity(hashes[id], e);
            ++counts[id];
            // Tags and managed components stop here, with their entity and count already recorded.
            if (info.Kind != ComponentKind::Value || info.Size == 0) return;
            const void* value = entities.GetComponentRaw(e, id);
            if (info.ClearPadding) {
                // Rounds up to whole elements: with a 32-byte max_align_t, a 40-byte value needs
                // (40 + 31) / 32 = 2.
                scratch.resize((info.Size + sizeof(std::max_align_t) - 1) /
                               sizeof(std::max_align_t));
                std::memcpy(scratch.data(), value, info.Size);
                info.ClearPadding(scratch.data());
                value = scratch.data();
            }
            Mix(hashes[id], value, info.Size);
        });
    }
    for (std::size_t id = 0; id < types; ++id)
        if (counts[id] > 0)
            sum.Components.push_back(
                {TypeRegistry::Get(static_cast<ComponentTypeId>(id)).Name, counts[id], hashes[id]});
    // Ids follow registration order, which can differ between builds; sorting by name keeps the
    // lists comparable.
    std::sort(
        sum.Components.begin(), sum.Components.end(),
        [](const ComponentChecksum& a, const ComponentChecksum& b) { return a.Name < b.Name; });
    return sum;
}

}  // namespace lotmerge::ecs
