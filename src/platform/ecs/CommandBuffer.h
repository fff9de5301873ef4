#pragma once
// A type-erased command buffer: records structural changes and plays them back later, in
// recording order. Entities created in the buffer are placeholders until playback; later
// commands on a placeholder apply to the entity it became. Commands "for a query" act on the
// entities that matched at the moment of recording.
//
// Playback skips commands on entities that no longer exist: destroy and remove silently, add and
// set with a warning (counted in SkippedCommands()).
//
// A command for a query is one record and one copy of the matching entities. Playback takes
// a query's tag adds and removes, and runs of like adds and removes on single entities, as one
// bulk change of the entity manager.

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ecs/Archetype.h"
#include "platform/ecs/EntityManager.h"

namespace lotmerge::ecs {

class EntityCommandBuffer {
public:
    EntityCommandBuffer() = default;

    Entity CreateEntity();
    Entity CreateEntity(const Archetype& archetype);
    void DestroyEntity(Entity e);

    template <Component T>
    void AddComponent(Entity e) {
        _commands.push_back(Command::Single(Op::Add, TypeId<T>(), e, 0));
    }
    template <Component T>
    void AddComponent(Entity e, const T& value) {
        Push(Op::AddValue, e, TypeId<T>(), &value, std::is_empty_v<T> ? 0 : sizeof(T));
    }
    template <Component T>
    void SetComponent(Entity e, const T& value) {
        static_assert(!std::is_empty_v<T>, "tags have no value to set");
        Push(Op::Set, e, TypeId<T>(), &value, sizeof(T));
    }
    template <Component T>
    void RemoveComponent(Entity e) {
        _commands.push_back(Command::Single(Op::Remove, TypeId<T>(), e, 0));
    }
    template <typename T>
    void AddManagedComponent(Entity e, T* object) {
        AddComponent(e, Managed<T>{object});
    }

    // By type id; `value` may be null for the default value.
    void AddComponent(Entity e, ComponentTypeId id, const void* value);

    // For every entity matching `query` now.
    void DestroyEntitiesForQuery(const EntityQuery& query);
    template <Component T>
    void AddComponentForQuery(const EntityQuery& query) {
        PushForQuery(Op::Add, query, TypeId<T>(), nullptr, 0);
    }
    template <Component T>
    void AddComponentForQuery(const EntityQuery& query, const T& value) {
        PushForQuery(Op::AddValue, query, TypeId<T>(), &value, std::is_empty_v<T> ? 0 : sizeof(T));
    }
    template <Component T>
    void SetComponentForQuery(const EntityQuery& query, const T& value) {
        PushForQuery(Op::Set, query, TypeId<T>(), &value, sizeof(T));
    }
    template <Component T>
    void RemoveComponentForQuery(const EntityQuery& query) {
        PushForQuery(Op::Remove, query, TypeId<T>(), nullptr, 0);
    }

    void Playback(EntityManager& em);
    bool IsEmpty() const { return _commands.empty(); }
    std::size_t CommandCount() const { return _commands.size(); }
    std::size_t SkippedCommands() const { return _skipped; }
    void Clear();

private:
    enum class Op : std::uint8_t { Create, CreateArchetype, Destroy, Add, AddValue, Set, Remove };

    // 16 bytes. A command for a query keeps its entity list's place in `entity`.
    struct Command {
        Op op;
        bool forQuery;
        ComponentTypeId type;
        std::uint32_t payload;  // offset into _bytes, or archetype index
        Entity entity;          // forQuery: Index = first in _lists, Version = count

        static Command Single(Op op, ComponentTypeId type, Entity e, std::uint32_t payload) {
            return {op, false, type, payload, e};
        }
        // Op, list flag and type as one word: equal for commands of one bulk run.
        std::uint32_t Kind() const {
            return static_cast<std::uint32_t>(op) | (forQuery ? 0x100u : 0u) |
                   (std::uint32_t{type} << 16);
        }
        std::uint32_t ListStart() const { return entity.Index; }
        std::uint32_t ListCount() const { return entity.Version; }
    };
    static_assert(sizeof(Command) == 16);

    void Push(Op op, Entity e, ComponentTypeId type, const void* value, std::size_t size);
    void PushForQuery(Op op, const EntityQuery& q, ComponentTypeId type, const void* value,
                      std::size_t size);
    std::uint32_t StorePayload(const void* value, std::size_t size);
    void Apply(EntityManager& em, Op op, Entity e, ComponentTypeId type, const void* value);
    void SkipAdd(Entity e, ComponentTypeId type);

    std::vector<Command> _commands;
    std::vector<std::byte> _bytes;
    std::vector<Entity> _lists;
    std::vector<Archetype> _archetypes;
    std::vector<Entity> _created;  // placeholder i+1 -> real entity, during playback
    std::uint32_t _placeholders = 0;
    std::size_t _skipped = 0;
};

}  // namespace lotmerge::ecs
