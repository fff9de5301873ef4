/*
 * Reduces authored component names or hashes to a sorted set plus a layout hash, and uses that
 * pair to create one entity for an enabled scene object. ReadFields or the setters have to run
 * before Initialize, which looks up the archetype, creates the entity at once and lets the
 * suppliers record their setup into the begin-frame buffer. CleanupEntity undoes this and clears
 * the cached pointers, so the next Initialize starts over with a new entity.
 */
#include "frame/EntityBehaviour.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "frame/ArchetypeLookup.h"
#include "frame/SerializedArchetype.h"
#include "frame/TransformContainer.h"
#include "platform/ecs/TypeName.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::EntitiesExt {

// Edits the caller's vector in place, so afterwards it holds exactly the set that was hashed: {7,
// 3, 7} becomes {3, 7} and is hashed as 16 bytes.
std::uint64_t SerializedArchetype::SetHash(std::vector<std::uint64_t>& hashes) {
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    std::string bytes;
    bytes.reserve(8 * hashes.size());
    // Shifting writes the lowest byte first whatever the machine's byte order, which keeps the
    // result comparable between platforms: 0x0102 gives 02, 01 and six zero bytes.
    for (std::uint64_t h : hashes)
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<char>(h >> (8 * i)));
    return ecs::StableHash(bytes);
}

SerializedArchetype SerializedArchetype::FromHashes(std::vector<std::uint64_t> hashes) {
    SerializedArchetype out;
    // Has to come before the move, because it sorts and trims the vector that is then stored.
    out.ArchetypeUniqueHash = SetHash(hashes);
    out.ComponentHashes = std::move(hashes);
    return out;
}

SerializedArchetype SerializedArchetype::FromNames(std::vector<std::string> names) {
    std::vector<std::uint64_t> hashes;
    hashes.reserve(names.size());
    for (const auto& n : names)
        hashes.push_back(ecs::StableHash(n));
    return FromHashes(std::move(hashes));
}

// When both lists are authored, the hashes replace the set built from the names, because they are
// applied second.
void EntityBehaviour::ReadFields(scene::FieldReader& fields) {
    std::vector<std::string> names;
    if (fields.Read("components", names)) {
        for (const auto& n : names)
            if (!ArchetypeLookup::IsKnownComponentName(n))
                fields.Fail("components", "names no component type '" + n + "'");
        SetArchetypeNames(std::move(names));
    }
    std::vector<std::uint64_t> hashes;
    if (fields.Read("componentHashes", hashes)) {
        // Found here, where the checker reports it with the template, not when an entity is
        // first made from it.
        for (std::size_t i = 0; i < hashes.size(); ++i)
            if (!ArchetypeLookup::IsKnownComponentHash(hashes[i]))
                fields.Fail("componentHashes",
                            fmt::format("element {}: no component type has the stable hash "
                                        "{:#018x}",
                                        i, hashes[i]));
        SetArchetype(std::move(hashes), 0);
    }
    // Read after the lists, since each of them overwrites _uniqueComponentsHash with a derived
    // value and would discard an authored one.
    std::uint64_t uniqueHash = 0;
    if (fields.Read("uniqueHash", uniqueHash)) _uniqueComponentsHash = uniqueHash;
    fields.Read("suppliers", _supplierNames);
}

void EntityBehaviour::SetArchetype(std::vector<std::uint64_t> componentHashes,
                                   std::uint64_t uniqueHash) {
    // Without a layout hash of its own the set gets the one derived from it: a shared 0
    // would hand every such set the first archetype cached under 0.
    SerializedArchetype a = SerializedArchetype::FromHashes(std::move(componentHashes));
    _componentHashes = std::move(a.ComponentHashes);
    _uniqueComponentsHash = uniqueHash != 0 ? uniqueHash : a.ArchetypeUniqueHash;
}

void EntityBehaviour::SetArchetypeNames(std::vector<std::string> componentNames) {
    SerializedArchetype a = SerializedArchetype::FromNames(std::move(componentNames));
    _componentHashes = std::move(a.ComponentHashes);
    _uniqueComponentsHash = a.ArchetypeUniqueHash;
}

// The flag is set even for an empty list, so passing one means no suppliers instead of a search of
// the object. The pointers are not owned and must stay valid for every later Initialize.
void EntityBehaviour::SetSuppliers(std::vector<IEntitySupplier*> suppliers) {
    _suppliers = std::move(suppliers);
    _suppliersSet = true;
}

// The list set from code wins, then the authored names, then every supplier on the object. An
// authored empty list counts as no names and takes them all.
std::vector<IEntitySupplier*> EntityBehaviour::ResolveSuppliers() const {
    if (_suppliersSet) return _suppliers;
    std::vector<IEntitySupplier*> out;
    const scene::SceneObject& object = Object();
    if (_supplierNames.empty()) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
            if (auto* s = dynamic_cast<IEntitySupplier*>(&object.ComponentAt(i))) out.push_back(s);
        return out;
    }
    const auto& registry = scene::ComponentRegistry::Global();
    for (const auto& name : _supplierNames) {
        IEntitySupplier* found = nullptr;
        // The first match ends the search, so of two suppliers registered under one name only the
        // earlier is used. A component with the right name that is no supplier leaves `found` null
        // and the search goes on.
        for (std::size_t i = 0; i < object.ComponentCount() && !found; ++i) {
            auto& c = object.ComponentAt(i);
            if (registry.NameOf(c) == name) found = dynamic_cast<IEntitySupplier*>(&c);
        }
        if (found)
            out.push_back(found);
        else
            log::Error("EntityBehaviour:: '{}' has no entity supplier '{}'", object.Path(), name);
    }
    return out;
}

void EntityBehaviour::Initialize() {
    if (_isInitialized) return;
    ecs::World* world = ecs::World::DefaultGameObjectInjectionWorld();
    // Returning before the flag is set leaves the object uninitialised, so a later call can try
    // again.
    if (!world) {
        log::Error("EntityBehaviour:: '{}' has no world to create its entity in", Object().Path());
        return;
    }
    // Set before the suppliers run, so one that calls Initialize again returns at once instead of
    // creating a second entity.
    _isInitialized = true;
    _world = world;
    _entityManager = &world->EntityManager();
    _ecbSystem = &world->GetOrCreateSystem<BeginFrameEntityCommandBufferSystem>();
    const ecs::Archetype archetype = ArchetypeLookup::GetCreateArchetype(
        _uniqueComponentsHash, _componentHashes, *_entityManager);
    // Created immediately, not through the buffer, so suppliers receive a real entity; what they
    // record reaches it only at playback.
    _entity = _entityManager->CreateEntity(archetype);
    ecs::EntityCommandBuffer& buffer = Buffer();
    for (IEntitySupplier* supplier : ResolveSuppliers())
        supplier->SetupEntity(_entity, buffer);
}

void EntityBehaviour::CleanupEntity() {
    if (!_isInitialized) return;
    // The world is gone at application shutdown; then only this object's state is reset.
    if (_world && ecs::World::DefaultGameObjectInjectionWorld() == _world) {
        // Other code may have destroyed the entity already, so it is checked first. The deferred
        // destroy lands behind whatever this object has already recorded in the open buffer.
        if (_entityManager->Exists(_entity)) {
            if (_ecbSystem)
                Buffer().DestroyEntity(_entity);
            else
                _entityManager->DestroyEntity(_entity);
        }
        // Needs _world, so it must run before the pointers are cleared.
        CleanupTransforms();
    }
    // Repeated here for the case where the world is gone and CleanupTransforms was skipped.
    _transformId = -1;
    _world = nullptr;
    _entityManager = nullptr;
    _ecbSystem = nullptr;
    _entity = ecs::Entity::Null();
    _isInitialized = false;
}

// An id of -1 means no transform is registered. The container is only looked up, so cleanup never
// creates one.
void EntityBehaviour::CleanupTransforms() {
    if (_transformId == -1) return;
    if (auto* container = _world->GetExistingSystem<HybridTransformations::TransformContainer>())
        container->ReleaseTransform(_transformId);
    _transformId = -1;
}

void EntityBehaviour::AddTransform(scene::Transform& transform) {
    if (!_isInitialized) return;
    auto& container = _world->GetOrCreateSystem<HybridTransformations::TransformContainer>();
    _transformId = container.AddTransform(transform, _entity);
}

// Keeps the first registration on repeated calls. A call made before Initialize registers nothing
// and leaves the id at -1, so a later one can still succeed.
void EntityBehaviour::AddTransformIgnoreIfSet(scene::Transform& transform) {
    if (_transformId == -1) AddTransform(transform);
}

}  // namespace lotmerge::EntitiesExt

LOTMERGE_REGISTER_COMPONENT(lotmerge::EntitiesExt::EntityBehaviour, "EntityBehaviour");
