/*
 * Runs the life cycle of a world's systems: batch creation, lookup by name, the root group's tick
 * and teardown. One list owns the system objects and the other holds the same pointers in creation
 * order, so an entry must enter or leave both. Creation has two passes, construction and then
 * OnCreate, and exceptions from system callbacks are logged so that the remaining systems still
 * get their turn.
 */
#include "platform/ecs/World.h"

#include <exception>

#include "platform/log/Log.h"

namespace lotmerge::ecs {

World::World(std::string name) : _name(std::move(name)) {}

World::~World() {
    // Reverse creation order, so a system outlives the systems created after it.
    for (auto it = _systemOrder.rbegin(); it != _systemOrder.rend(); ++it)
        Destroy(*it);
    if (_default == this) _default = nullptr;
}

void World::Destroy(SystemBase* system) {
    try {
        system->StopRunning();
        if (system->_created) system->OnDestroy();
    } catch (const std::exception& ex) {
        log::Error("{}:: Exception while being destroyed: {}", system->Name(), ex.what());
    }
}

SystemBase* World::GetExistingSystem(std::string_view name) const {
    for (SystemBase* s : _systemOrder)
        if (s->Name() == name) return s;
    return nullptr;
}

const SystemTypeInfo& World::AdHocType(SystemTypeInfo info) {
    // Each description has its own heap allocation because systems keep a pointer to it, which
    // must survive growth of this vector.
    _adHocTypes.push_back(std::make_unique<SystemTypeInfo>(std::move(info)));
    return *_adHocTypes.back();
}

SystemBase* World::CreateSystem(const SystemTypeInfo& type) {
    auto created = CreateSystems({&type});
    // Null when the type has no factory or its creation step threw.
    return created.empty() ? nullptr : created.front();
}

std::vector<SystemBase*> World::CreateSystems(const std::vector<const SystemTypeInfo*>& types) {
    std::vector<SystemBase*> batch;
    for (const SystemTypeInfo* type : types) {
        if (!type->Factory) {
            batch.push_back(nullptr);
            continue;
        }
        auto system = type->Factory();
        system->_world = this;
        system->_type = type;
        system->_alwaysUpdate = type->Declaration.AlwaysUpdateSystem;
        batch.push_back(system.get());
        // The whole batch is listed before the first OnCreate runs, so a creation step can already
        // look up systems that come later in the batch.
        _systemOrder.push_back(system.get());
        _systems.push_back(std::move(system));
    }
    for (SystemBase*& s : batch) {
        if (!s) continue;
        try {
            s->OnCreate();
            s->_created = true;
        } catch (const std::exception& ex) {
            log::Error("{}:: Failed to create: {}", s->Name(), ex.what());
            // What the creation step set up before it threw (subscriptions, hooks) must go
            // with the system, or it would call into a destroyed object.
            try {
                s->OnDestroy();
            } catch (const std::exception& inner) {
                log::Error("{}:: Exception while being destroyed: {}", s->Name(), inner.what());
            }
            std::erase(_systemOrder, s);
            std::erase_if(_systems, [s](const auto& p) { return p.get() == s; });
            // The slot stays, so results line up with the requested types: if the second of three
            // throws, the caller gets first, null, third.
            s = nullptr;
        }
    }
    return batch;
}

void World::Update() {
    if (_root) _root->Update();
}

}  // namespace lotmerge::ecs
