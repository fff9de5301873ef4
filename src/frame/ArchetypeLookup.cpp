/*
 * Hands out archetypes by layout hash: the first request for a hash resolves its component types
 * and creates the archetype, later ones return the stored copy. The cache is static and built on
 * first use, together with the component registration that hash lookups depend on. The system
 * itself does no work per tick; its destruction releases the cache, and the next lookup builds it
 * again.
 */
#include "frame/ArchetypeLookup.h"

#include <fmt/format.h>

#include <vector>

#include "frame/ComponentCatalogue.h"
#include "frame/SimulationGroups.h"

namespace lotmerge::EntitiesExt {

void ArchetypeLookup::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<BeginFrameGroup>();
    d.AlwaysUpdate();
}

void ArchetypeLookup::Initialize() {
    _lookup = std::make_unique<std::unordered_map<std::uint64_t, ecs::Archetype>>();
    _lookup->reserve(1024);
    RegisterAllComponents();
}

ecs::Archetype ArchetypeLookup::GetCreateArchetype(std::uint64_t uniqueHash,
                                                   std::span<const std::uint64_t> typeHashes,
                                                   ecs::EntityManager& entityManager) {
    if (!_lookup) Initialize();
    if (auto it = _lookup->find(uniqueHash); it != _lookup->end()) return it->second;
    std::vector<ecs::ComponentTypeId> types;
    types.reserve(typeHashes.size());
    for (std::uint64_t h : typeHashes) {
        const ecs::ComponentTypeInfo* info = ecs::TypeRegistry::FindByStableHash(h);
        // Thrown before anything is stored, so a failed request leaves no entry and a repeat with
        // the same hash resolves the types afresh.
        if (!info)
            throw ecs::InvalidOperationError(
                fmt::format("ArchetypeLookup:: no component type has the stable hash {:#018x}", h));
        types.push_back(info->Id);
    }
    ecs::Archetype archetype = entityManager.CreateArchetype(std::move(types));
    _lookup->emplace(uniqueHash, archetype);
    return archetype;
}

bool ArchetypeLookup::IsKnownComponentName(std::string_view name) {
    return IsKnownComponentHash(ecs::StableHash(name));
}

bool ArchetypeLookup::IsKnownComponentHash(std::uint64_t hash) {
    // An existing cache also means the component types are registered. Without this step, a
    // question asked before the first archetype request could report a game component as unknown.
    if (!_lookup) Initialize();
    return ecs::TypeRegistry::FindByStableHash(hash) != nullptr;
}

void ArchetypeLookup::OnCreate() {
    // Works on calls from scene objects, outside the tick.
    SetEnabled(false);
}

void ArchetypeLookup::OnDestroy() {
    Release();
}

}  // namespace lotmerge::EntitiesExt

LOTMERGE_REGISTER_SYSTEM(lotmerge::EntitiesExt::ArchetypeLookup);
