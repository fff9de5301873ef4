/*
 * Records structural changes as small fixed-size commands whose values, entity lists and
 * archetypes sit in side arrays, found by offset or index. Playback walks the commands in
 * recording order, notes in _created which entity each placeholder became, hands plain adds and
 * removes on real handles to the entity manager in bulk and sends the rest through Apply one
 * entity at a time. It ends with Clear, so a recording plays once and the buffer can be filled
 * again.
 */
#include "platform/ecs/CommandBuffer.h"

#include "platform/log/Log.h"

namespace lotmerge::ecs {

Entity EntityCommandBuffer::CreateEntity() {
    // Numbering starts at 1, since index 0 with version 0 is the null entity. Clear restarts the
    // count, so a placeholder must not be carried into a later recording.
    const Entity placeholder{++_placeholders, 0};
    _commands.push_back(Command::Single(Op::Create, 0, placeholder, 0));
    return placeholder;
}

Entity EntityCommandBuffer::CreateEntity(const Archetype& archetype) {
    const Entity placeholder{++_placeholders, 0};
    _archetypes.push_back(archetype);
    _commands.push_back(Command::Single(Op::CreateArchetype, 0, placeholder,
                                        static_cast<std::uint32_t>(_archetypes.size() - 1)));
    return placeholder;
}

void EntityCommandBuffer::DestroyEntity(Entity e) {
    Push(Op::Destroy, e, 0, nullptr, 0);
}

void EntityCommandBuffer::AddComponent(Entity e, ComponentTypeId id, const void* value) {
    const auto& info = TypeRegistry::Get(id);
    if (value && info.Size > 0)
        Push(Op::AddValue, e, id, value, info.Size);
    else
        Push(Op::Add, e, id, nullptr, 0);
}

void EntityCommandBuffer::DestroyEntitiesForQuery(const EntityQuery& query) {
    PushForQuery(Op::Destroy, query, 0, nullptr, 0);
}

std::uint32_t EntityCommandBuffer::StorePayload(const void* value, std::size_t size) {
    if (!value || size == 0) return 0;
    // Keep every payload 16-byte aligned within the buffer.
    const std::size_t offset = (_bytes.size() + 15) & ~std::size_t{15};
    // With 20 bytes stored, the next payload goes to (20 + 15) & ~15 = 32. Commands keep offsets,
    // not pointers, because resize may move the storage.
    _bytes.resize(offset + size);
    std::memcpy(_bytes.data() + offset, value, size);
    return static_cast<std::uint32_t>(offset);
}

void EntityCommandBuffer::Push(Op op, Entity e, ComponentTypeId type, const void* value,
                               std::size_t size) {
    _commands.push_back(Command::Single(op, type, e, StorePayload(value, size)));
}

void EntityCommandBuffer::PushForQuery(Op op, const EntityQuery& q, ComponentTypeId type,
                                       const void* value, std::size_t size) {
    const auto list = static_cast<std::uint32_t>(_lists.size());
    q.AppendMatches(_lists);
    const auto count = static_cast<std::uint32_t>(_lists.size() - list);
    if (count == 0) return;
    // With 5 entities already in _lists and 3 matches, the command stores Entity{5, 3}: a start
    // and a count, not a handle.
    _commands.push_back({op, true, type, StorePayload(value, size), Entity{list, count}});
}

void EntityCommandBuffer::Apply(EntityManager& em, Op op, Entity e, ComponentTypeId type,
                                const void* value) {
    // A placeholder that has no entity in _created becomes the null entity and is then treated
    // like a handle that no longer exists.
    if (e.IsDeferred()) e = e.Index <= _created.size() ? _created[e.Index - 1] : Entity{};

    if (!em.Exists(e)) {
        if (op == Op::Add || op == Op::AddValue || op == Op::Set) {
            ++_skipped;
            log::Warning("EntityCommandBuffer:: {} of {} skipped: entity ({}, {}) does not exist",
                         op == Op::Set ? "Set" : "Add", TypeRegistry::Get(type).Name, e.Index,
                         e.Version);
        }
        return;
    }
    switch (op) {
        case Op::Destroy:
            em.DestroyEntity(e);
            break;
        case Op::Add:
            em.AddComponent(e, type, nullptr);
            break;
        case Op::AddValue:
            // When AddComponent returns false, the value is written by SetComponent instead; a
            // null value, as for tags, leaves nothing to write.
            if (!em.AddComponent(e, type, value) && value) em.SetComponent(e, type, value);
            break;
        case Op::Set:
            if (!em.HasComponent(e, type)) {
                ++_skipped;
                log::Warning("EntityCommandBuffer:: Set of {} skipped: entity ({}, {}) lacks it",
                             TypeRegistry::Get(type).Name, e.Index, e.Version);
                return;
            }
            em.SetComponent(e, type, value);
            break;
        case Op::Remove:
            em.RemoveComponent(e, type);
            break;
        case Op::Create:
        case Op::CreateArchetype:
            break;
    }
}

void EntityCommandBuffer::SkipAdd(Entity e, ComponentTypeId type) {
    ++_skipped;
    log::Warning("EntityCommandBuffer:: Add of {} skipped: entity ({}, {}) does not exist",
                 TypeRegistry::Get(type).Name, e.Index, e.Version);
}

void EntityCommandBuffer::Playback(EntityManager& em) {
    _created.assign(_placeholders, Entity{});
    for (std::size_t ci = 0; ci < _commands.size(); ++ci) {
        // c, and run below, point into _commands, so nothing may record into this buffer during
        // playback.
        const Command& c = _commands[ci];
        if (c.op == Op::Create) {
            _created[c.entity.Index - 1] = em.CreateEntity();
            continue;
        }
        if (c.op == Op::CreateArchetype) {
            _created[c.entity.Index - 1] = em.CreateEntity(_archetypes[c.payload]);
            continue;
        }
        // Default adds and removes: the common case of every tick, tags mostly. A query's
        // list, or a run of like commands on live handles, goes as one bulk change.
        if ((c.op == Op::Add || c.op == Op::Remove) && (c.forQuery || !c.entity.IsDeferred())) {
            const ComponentTypeId type = c.type;
            auto skip = [this, type](Entity e) { SkipAdd(e, type); };
            std::size_t n = c.ListCount();
            const Entity* list = c.forQuery ? _lists.data() + c.ListStart() : nullptr;
            const Command* run = &c;
            if (!c.forQuery) {
                n = 1;
                // Only neighbours of the same op and type join, which keeps the recorded order. A
                // placeholder ends the run, because the bulk calls get handles as recorded and
                // only Apply looks them up in _created. If commands 4 to 6 match, n is 3, ci moves
                // to 6 and the loop's own step goes on to 7.
                while (ci + n < _commands.size() && run[n].Kind() == c.Kind() &&
                       !run[n].entity.IsDeferred())
                    ++n;
                ci += n - 1;
            }
            auto at = [list, run](std::size_t k) { return list ? list[k] : run[k].entity; };
            if (c.op == Op::Add)
                em.AddToEach(n, at, type, skip);
            else
                em.RemoveFromEach(n, at, type);
            continue;
        }
        const void* value = (c.op == Op::AddValue || c.op == Op::Set) && !_bytes.empty()
                                ? _bytes.data() + c.payload
                                : nullptr;
        // A zero-size type stored nothing and has payload 0, which would otherwise point at
        // another command's bytes.
        if (c.op == Op::AddValue && TypeRegistry::Get(c.type).Size == 0) value = nullptr;
        if (!c.forQuery) {
            Apply(em, c.op, c.entity, c.type, value);
        } else {
            for (std::uint32_t i = 0; i < c.ListCount(); ++i)
                Apply(em, c.op, _lists[c.ListStart() + i], c.type, value);
        }
    }
    Clear();
}

void EntityCommandBuffer::Clear() {
    _commands.clear();
    _bytes.clear();
    _lists.clear();
    _archetypes.clear();
    _created.clear();
    // _skipped is left alone, so SkippedCommands() keeps counting across playbacks.
    _placeholders = 0;
}

}  // namespace lotmerge::ecs
