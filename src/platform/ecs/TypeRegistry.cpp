/*
 * Keeps one process-wide table of component types and resolves entries by id or by stable hash. An
 * entry's id is its position in the vector, and the map stores that id under the type's hash, so
 * both containers grow together and entries are never removed.
 */
#include "platform/ecs/TypeRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/ecs/Pool.h"

namespace lotmerge::ecs {
namespace {

struct Registry {
    std::vector<ComponentTypeInfo> types;
    std::unordered_map<std::uint64_t, ComponentTypeId> byHash;
};

Registry& GetRegistry() {
    // Built on first use, so a registration made during static initialisation already finds a
    // constructed table.
    static Registry r;
    return r;
}

}  // namespace

ComponentTypeId TypeRegistry::Register(ComponentTypeInfo info) {
    Registry& r = GetRegistry();
    if (auto it = r.byHash.find(info.StableHash); it != r.byHash.end()) {
        // Two distinct types hashing alike would corrupt every archetype cache: stop here.
        std::fprintf(stderr, "ecs: component types %.*s and %.*s share a stable hash\n",
                     static_cast<int>(info.Name.size()), info.Name.data(),
                     static_cast<int>(r.types[it->second].Name.size()),
                     r.types[it->second].Name.data());
        std::abort();
    }
    // Ids run from 0 to 255: the 256th type still fits, the next one aborts.
    if (r.types.size() >= kMaxComponentTypes) {
        std::fprintf(stderr, "ecs: more than %zu component types\n", kMaxComponentTypes);
        std::abort();
    }
    info.Id = static_cast<ComponentTypeId>(r.types.size());
    r.byHash.emplace(info.StableHash, info.Id);
    // Growing the vector can move its entries, which invalidates references and pointers obtained
    // earlier from Get or FindByStableHash.
    r.types.push_back(info);
    return info.Id;
}

const ComponentTypeInfo& TypeRegistry::Get(ComponentTypeId id) {
    return GetRegistry().types.at(id);
}

const ComponentTypeInfo* TypeRegistry::FindByStableHash(std::uint64_t hash) {
    Registry& r = GetRegistry();
    auto it = r.byHash.find(hash);
    return it == r.byHash.end() ? nullptr : &r.types[it->second];
}

std::size_t TypeRegistry::Count() {
    return GetRegistry().types.size();
}

}  // namespace lotmerge::ecs
