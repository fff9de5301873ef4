#pragma once
// A simulation world: its entity manager, its systems, the world time and the per-update
// scratch allocator. The root group is ticked once per engine frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/ScratchArena.h"
#include "platform/ecs/System.h"

namespace lotmerge::ecs {

struct TimeData {
    double ElapsedTime = 0.0;  // seconds
    float DeltaTime = 0.0f;    // seconds
};

class World {
public:
    explicit World(std::string name);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const std::string& Name() const { return _name; }
    ecs::EntityManager& EntityManager() { return _entityManager; }
    ScratchArena& UpdateAllocator() { return _updateAllocator; }

    const TimeData& Time() const { return _time; }
    void SetTime(TimeData time) { _time = time; }
    // Longest step a tick may take; frames longer than this are slowed down. Seconds.
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }

    // The world that scene objects use to reach entities.
    static World* DefaultGameObjectInjectionWorld() { return _default; }
    static void SetDefaultGameObjectInjectionWorld(World* world) { _default = world; }

    // Systems in creation order.
    const std::vector<SystemBase*>& Systems() const { return _systemOrder; }
    SystemBase* GetExistingSystem(std::string_view name) const;
    template <typename T>
    T* GetExistingSystem() const {
        return dynamic_cast<T*>(GetExistingSystem(QualifiedName<T>()));
    }
    // Creates T on demand (its creation step runs at once).
    template <typename T>
    T& GetOrCreateSystem() {
        if (T* existing = GetExistingSystem<T>()) return *existing;
        const SystemTypeInfo* type = SystemRegistry::Global().Find(QualifiedName<T>());
        if (!type) type = &AdHocType(MakeSystemTypeInfo<T>());
        return *static_cast<T*>(CreateSystem(*type));
    }
    SystemBase* CreateSystem(const SystemTypeInfo& type);
    // Constructs all, then runs each creation step in order. A creation step that throws is
    // logged and leaves an empty slot; the others go on.
    std::vector<SystemBase*> CreateSystems(const std::vector<const SystemTypeInfo*>& types);

    // Null by default; the front end may attach one for its overlay.
    ISystemProfiler* Profiler() const { return _profiler; }
    void SetProfiler(ISystemProfiler* profiler) { _profiler = profiler; }

    ComponentSystemGroup* RootGroup() const { return _root; }
    void SetRootGroup(ComponentSystemGroup* root) { _root = root; }
    // One tick of the root group.
    void Update();

private:
    const SystemTypeInfo& AdHocType(SystemTypeInfo info);
    void Destroy(SystemBase* system);

    std::string _name;
    ecs::EntityManager _entityManager;
    ScratchArena _updateAllocator;
    TimeData _time;
    float _maximumDeltaTime = 1.0f / 3.0f;
    std::vector<std::unique_ptr<SystemBase>> _systems;
    std::vector<SystemBase*> _systemOrder;
    std::vector<std::unique_ptr<SystemTypeInfo>> _adHocTypes;
    ComponentSystemGroup* _root = nullptr;
    ISystemProfiler* _profiler = nullptr;
    static inline World* _default = nullptr;
};

}  // namespace lotmerge::ecs
