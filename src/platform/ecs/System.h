#pragma once
// Systems, groups and their declarations.
//
// A system declares, in a static `Declare(SystemDeclaration&)`, the groups it updates in (with
// first / last placement), ordering constraints (update after / before another system of the
// same group), whether it updates always, and whether it is left out of automatic creation.
// A system runs in a tick when it is enabled and its required singletons exist, and then only
// if it updates always, has no queries, or one of its queries matches an entity.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/TypeName.h"

namespace lotmerge::ecs {

class World;
struct TimeData;
class ComponentSystemGroup;

// One declaration ("attribute") of a system type.
struct SystemAttribute {
    enum class Kind { UpdateInGroup, UpdateAfter, UpdateBefore, Other };
    Kind AttributeKind = Kind::Other;
    std::string Target;  // qualified name of the group or system
    bool OrderFirst = false;
    bool OrderLast = false;
};

struct GroupPlacement {
    bool OrderFirst = false;
    bool OrderLast = false;
};

class SystemDeclaration {
public:
    template <typename G>
    SystemDeclaration& UpdateInGroup(GroupPlacement p = {}) {
        return UpdateInGroup(std::string(QualifiedName<G>()), p);
    }
    SystemDeclaration& UpdateInGroup(std::string group, GroupPlacement p = {}) {
        Add(SystemAttribute::Kind::UpdateInGroup, std::move(group), p);
        return *this;
    }
    template <typename S>
    SystemDeclaration& UpdateAfter() {
        Add(SystemAttribute::Kind::UpdateAfter, std::string(QualifiedName<S>()), {});
        return *this;
    }
    template <typename S>
    SystemDeclaration& UpdateBefore() {
        Add(SystemAttribute::Kind::UpdateBefore, std::string(QualifiedName<S>()), {});
        return *this;
    }
    SystemDeclaration& AlwaysUpdate() {
        AlwaysUpdateSystem = true;
        return *this;
    }
    SystemDeclaration& DisableAutoCreation() {
        DisableAutoCreationFlag = true;
        return *this;
    }

    std::vector<SystemAttribute> Attributes;
    bool AlwaysUpdateSystem = false;

private:
    // Built member by member: GCC 12 warns falsely about aggregate copies of the string here.
    void Add(SystemAttribute::Kind kind, std::string target, GroupPlacement p) {
        SystemAttribute& a = Attributes.emplace_back();
        a.AttributeKind = kind;
        a.Target = std::move(target);
        a.OrderFirst = p.OrderFirst;
        a.OrderLast = p.OrderLast;
    }

public:
    bool DisableAutoCreationFlag = false;
};

enum class SystemKind { Managed, Unmanaged, Other };

class SystemBase;

struct SystemTypeInfo {
    std::string Name;  // qualified: "Movement.MovementSystem"
    SystemKind Kind = SystemKind::Managed;
    bool IsGroup = false;
    SystemDeclaration Declaration;
    std::unique_ptr<SystemBase> (*Factory)() = nullptr;
};

class SystemBase {
public:
    virtual ~SystemBase();
    SystemBase() = default;
    SystemBase(const SystemBase&) = delete;
    SystemBase& operator=(const SystemBase&) = delete;

    // Runs the system once if it should run in this tick.
    void Update();
    bool ShouldRunSystem() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsRunning() const { return _running; }
    std::string_view Name() const { return _type ? std::string_view(_type->Name) : "<unnamed>"; }
    const SystemTypeInfo* Type() const { return _type; }
    World& GetWorld() const { return *_world; }
    ecs::EntityManager& EntityManager() const;
    const TimeData& Time() const;

protected:
    virtual void OnCreate() {}
    virtual void OnStartRunning() {}
    virtual void OnUpdate() {}
    virtual void OnStopRunning() {}
    // Also runs when OnCreate threw, to release what it had set up so far.
    virtual void OnDestroy() {}

    // Registers a query with this system (it takes part in the run rule) and returns it.
    EntityQuery GetEntityQuery(QueryDesc desc);
    // The system runs only while exactly one entity has T.
    template <Component T>
    void RequireForUpdate() {
        _requiredSingletons.push_back(TypeId<T>());
    }
    // The system runs only while `query` matches something.
    void RequireForUpdate(const EntityQuery& query) { _requiredQueries.push_back(query); }
    void SetAlwaysUpdate(bool value) { _alwaysUpdate = value; }

private:
    friend class World;
    void StopRunning();

    World* _world = nullptr;
    const SystemTypeInfo* _type = nullptr;
    bool _enabled = true;
    bool _running = false;
    bool _alwaysUpdate = false;
    bool _created = false;
    std::vector<EntityQuery> _queries;
    std::vector<EntityQuery> _requiredQueries;
    std::vector<ComponentTypeId> _requiredSingletons;
};

// Told about every system update a group runs (a developer overlay times them). Main thread.
class ISystemProfiler {
public:
    virtual ~ISystemProfiler() = default;
    virtual void BeginSystem(const SystemBase& system) = 0;
    virtual void EndSystem(const SystemBase& system) = 0;
};

// A value-type system (the bootstrap keeps them apart from managed ones).
class UnmanagedSystem : public SystemBase {};

// A group runs its members in three runs: those placed first, the unplaced ones, those placed
// last. Within a run, ordering constraints hold and otherwise members go by qualified name,
// shorter names first and equal lengths by character code.
class ComponentSystemGroup : public SystemBase {
public:
    void AddSystemToUpdateList(SystemBase* system);
    void RemoveSystemFromUpdateList(SystemBase* system);
    // Sorts this group and its sub-groups. Throws InvalidOperationError on a cycle.
    void SortSystems();
    const std::vector<SystemBase*>& Systems() const { return _systems; }

protected:
    void OnUpdate() override;

private:
    std::vector<SystemBase*> _systems;
    bool _sorted = false;
};

// Name order of the tie-break: shorter first, then by character code.
bool SystemNameLess(std::string_view a, std::string_view b);

// Every system type of the program, filled by LOTMERGE_REGISTER_SYSTEM at static-init time.
class SystemRegistry {
public:
    static SystemRegistry& Global();
    bool Add(SystemTypeInfo info);
    const SystemTypeInfo* Find(std::string_view name) const;
    // All types in the platform's order (by qualified name, as SystemNameLess sorts).
    std::vector<const SystemTypeInfo*> AllTypes() const;

private:
    std::vector<std::unique_ptr<SystemTypeInfo>> _types;
};

template <typename T>
SystemTypeInfo MakeSystemTypeInfo() {
    SystemTypeInfo info;
    info.Name = std::string(QualifiedName<T>());
    info.Kind = std::is_base_of_v<UnmanagedSystem, T> ? SystemKind::Unmanaged
                : std::is_base_of_v<SystemBase, T>    ? SystemKind::Managed
                                                      : SystemKind::Other;
    info.IsGroup = std::is_base_of_v<ComponentSystemGroup, T>;
    if constexpr (requires(SystemDeclaration & d) { T::Declare(d); }) T::Declare(info.Declaration);
    if constexpr (std::is_base_of_v<SystemBase, T>)
        info.Factory = []() -> std::unique_ptr<SystemBase> { return std::make_unique<T>(); };
    return info;
}

#define LOTMERGE_CONCAT_INNER(a, b) a##b
#define LOTMERGE_CONCAT(a, b) LOTMERGE_CONCAT_INNER(a, b)
// Registers a system type with the program's system registry (one line in its .cpp). Named by
// counter, not line: a unity batch puts several .cpp files into one translation unit.
#define LOTMERGE_REGISTER_SYSTEM(...)                                           \
    static const bool LOTMERGE_CONCAT(lotmergeSystemRegistered_, __COUNTER__) = \
        ::lotmerge::ecs::SystemRegistry::Global().Add(                          \
            ::lotmerge::ecs::MakeSystemTypeInfo<__VA_ARGS__>())

}  // namespace lotmerge::ecs
