#pragma once
// Ties a scene object to one entity: while the object is enabled it owns an entity created
// from its authored archetype (through the shared archetype cache), and its suppliers fill the
// entity in; on disable the entity is destroyed (through the begin-frame buffer when it can be).
//
// Authored fields (template JSON):
//   "components": ["HybridTransformations.Position", ...]   qualified component type names
//   "componentHashes": [ ... ]                               or their stable hashes
//   "uniqueHash": 123                                        optional; else derived from the set
//   "suppliers": ["Car", "MergeTarget"]                      optional: registered component
//       names on this object, in call order; by default every IEntitySupplier of the object,
//       in component order.

#include <cstdint>
#include <string>
#include <vector>

#include "frame/IEntitySupplier.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"
#include "platform/scene/Component.h"

namespace lotmerge::EntitiesExt {

class EntityBehaviour : public scene::Component {
public:
    EntityBehaviour() = default;

    ecs::Entity Entity() const { return _entity; }
    ecs::EntityManager* EntityManager() const { return _entityManager; }
    bool IsInitialized() const { return _isInitialized; }
    // The begin-frame command buffer that is open now.
    ecs::EntityCommandBuffer& Buffer() const { return _ecbSystem->ECB(); }

    // Creates the entity if there is none (called on enable).
    void Initialize();
    // Destroys the entity (called on disable and destruction).
    void CleanupEntity();

    // Deferred through Buffer(): tags, values, removal.
    template <ecs::Component T>
    void Add() {
        Buffer().AddComponent<T>(_entity);
    }
    template <ecs::Component T>
    void AddSet(const T& value) {
        Buffer().AddComponent(_entity, value);
    }
    template <ecs::Component T>
    void Set(const T& value) {
        Buffer().SetComponent(_entity, value);
    }
    template <ecs::Component T>
    void Remove() {
        Buffer().RemoveComponent<T>(_entity);
    }
    // Immediate test on the live entity; false when not initialised.
    template <ecs::Component T>
    bool HasComponent() const {
        return _isInitialized && _entityManager->HasComponent<T>(_entity);
    }
    // Attaches scene-object components to the entity at once, as managed components.
    template <typename... Cs>
    requires(sizeof...(Cs) >= 1 && sizeof...(Cs) <= 3) void Add(Cs*... components) {
        (_entityManager->AddManagedComponent(_entity, components), ...);
    }
    void AddTransform(scene::Transform& transform);
    void AddTransformIgnoreIfSet(scene::Transform& transform);

    // For objects built in code rather than from a template.
    void SetArchetype(std::vector<std::uint64_t> componentHashes, std::uint64_t uniqueHash);
    void SetArchetypeNames(std::vector<std::string> componentNames);
    void SetSuppliers(std::vector<IEntitySupplier*> suppliers);

    void ReadFields(scene::FieldReader& fields) override;

protected:
    void OnEnable() override { Initialize(); }
    void OnDisable() override { CleanupEntity(); }
    void OnDestroy() override { CleanupEntity(); }

private:
    std::vector<IEntitySupplier*> ResolveSuppliers() const;
    void CleanupTransforms();

    std::vector<std::uint64_t> _componentHashes;
    std::uint64_t _uniqueComponentsHash = 0;
    std::vector<std::string> _supplierNames;
    std::vector<IEntitySupplier*> _suppliers;
    bool _suppliersSet = false;
    ecs::Entity _entity;
    ecs::World* _world = nullptr;
    ecs::EntityManager* _entityManager = nullptr;
    BeginFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    bool _isInitialized = false;
    int _transformId = -1;
};

}  // namespace lotmerge::EntitiesExt
