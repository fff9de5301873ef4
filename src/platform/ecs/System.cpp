/*
 * Decides which systems run in a tick and in what order. A group's update sorts its members if the
 * list has grown since the last sort, then calls Update on each; that checks the run rule and
 * fires the start, update and stop hooks. Groups are systems themselves, so the same path descends
 * through nested groups. The registry holds the type descriptions whose names and declared
 * attributes drive the sorting.
 */
#include "platform/ecs/System.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>

#include "platform/ecs/PlatformSystems.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"

namespace lotmerge::ecs {

SystemBase::~SystemBase() = default;

ecs::EntityManager& SystemBase::EntityManager() const {
    return _world->EntityManager();
}

const TimeData& SystemBase::Time() const {
    return _world->Time();
}

EntityQuery SystemBase::GetEntityQuery(QueryDesc desc) {
    // An equal description reuses the stored query, so asking twice does not add a second entry to
    // the run rule. The caller gets a copy either way.
    for (const EntityQuery& q : _queries)
        if (q.Desc() == desc) return q;
    _queries.emplace_back(&_world->EntityManager(), std::move(desc));
    return _queries.back();
}

bool SystemBase::ShouldRunSystem() const {
    if (!_enabled) return false;
    auto& em = _world->EntityManager();
    // Required singletons and queries must all hold, even for a system that always updates; of its
    // own queries, one match is enough. Two entities with a required singleton type block the
    // system just as none does.
    for (ComponentTypeId id : _requiredSingletons)
        if (em.PoolSize(id) != 1) return false;
    for (const EntityQuery& q : _requiredQueries)
        if (q.IsEmpty()) return false;
    if (_alwaysUpdate || _queries.empty()) return true;
    return std::any_of(_queries.begin(), _queries.end(),
                       [](const EntityQuery& q) { return !q.IsEmpty(); });
}

void SystemBase::Update() {
    if (ShouldRunSystem()) {
        if (!_running) {
            // Set before the hook, so if OnStartRunning throws, the system still counts as
            // running: the hook is not repeated next tick, and OnStopRunning is still called when
            // the system stops.
            _running = true;
            OnStartRunning();
        }
        OnUpdate();
    } else {
        StopRunning();
    }
}

void SystemBase::StopRunning() {
    if (!_running) return;
    _running = false;
    OnStopRunning();
}

// ---- groups ----

bool SystemNameLess(std::string_view a, std::string_view b) {
    // Length decides first, so "Zed" sorts before "Alpha".
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

void ComponentSystemGroup::AddSystemToUpdateList(SystemBase* system) {
    if (!system || std::find(_systems.begin(), _systems.end(), system) != _systems.end()) return;
    _systems.push_back(system);
    _sorted = false;
}

void ComponentSystemGroup::RemoveSystemFromUpdateList(SystemBase* system) {
    // Erasing keeps the relative order of the others, so the list needs no new sort.
    std::erase(_systems, system);
}

namespace {

GroupPlacement PlacementIn(const SystemBase* member, std::string_view group) {
    if (!member->Type()) return {};
    // The first UpdateInGroup attribute naming this group decides; placements declared for other
    // groups are ignored.
    for (const SystemAttribute& a : member->Type()->Declaration.Attributes)
        if (a.AttributeKind == SystemAttribute::Kind::UpdateInGroup && a.Target == group)
            return {a.OrderFirst, a.OrderLast};
    return {};
}

// Kahn's algorithm; among the members free to go next, the smallest name goes first.
std::vector<SystemBase*> SortRun(std::vector<SystemBase*> run, std::string_view group) {
    const std::size_t n = run.size();
    std::map<std::string_view, std::size_t> byName;
    for (std::size_t i = 0; i < n; ++i)
        byName[run[i]->Name()] = i;
    std::vector<std::set<std::size_t>> successors(n);
    std::vector<int> inDegree(n, 0);
    auto edge = [&](std::size_t before, std::size_t after) {
        // Counts a pair once even if both sides declare it. With A before B and B after A, a
        // second count would leave B's in-degree at 1 after A is output, and B would look like
        // part of a cycle.
        if (before != after && successors[before].insert(after).second) ++inDegree[after];
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!run[i]->Type()) continue;
        for (const SystemAttribute& a : run[i]->Type()->Declaration.Attributes) {
            if (a.AttributeKind != SystemAttribute::Kind::UpdateAfter &&
                a.AttributeKind != SystemAttribute::Kind::UpdateBefore)
                continue;
            auto it = byName.find(a.Target);
            // Runs are sorted separately, so a constraint between, say, a member placed first and
            // an unplaced one has no effect here.
            if (it == byName.end()) continue;  // not in this run: nothing to order
            if (a.AttributeKind == SystemAttribute::Kind::UpdateAfter)
                edge(it->second, i);
            else
                edge(i, it->second);
        }
    }
    auto nameLess = [&](std::size_t a, std::size_t b) {
        return SystemNameLess(run[a]->Name(), run[b]->Name());
    };
    std::set<std::size_t, decltype(nameLess)> ready(nameLess);
    for (std::size_t i = 0; i < n; ++i)
        if (inDegree[i] == 0) ready.insert(i);
    std::vector<SystemBase*> out;
    out.reserve(n);
    while (!ready.empty()) {
        const std::size_t i = *ready.begin();
        ready.erase(ready.begin());
        out.push_back(run[i]);
        for (std::size_t s : successors[i])
            if (--inDegree[s] == 0) ready.insert(s);
    }
    // Members on a cycle never reach in-degree zero, nor do those that must follow them, so the
    // message can also name systems that merely wait behind the cycle.
    if (out.size() != n) {
        std::string names;
        for (std::size_t i = 0; i < n; ++i)
            if (inDegree[i] > 0) names += (names.empty() ? "" : ", ") + std::string(run[i]->Name());
        throw InvalidOperationError("ComponentSystemGroup:: the ordering constraints in " +
                                    std::string(group) + " form a cycle among: " + names);
    }
    return out;
}

}  // namespace

void ComponentSystemGroup::SortSystems() {
    std::vector<SystemBase*> first, middle, last;
    for (SystemBase* s : _systems) {
        const GroupPlacement p = PlacementIn(s, Name());
        (p.OrderFirst ? first : p.OrderLast ? last : middle).push_back(s);
    }
    std::vector<SystemBase*> sorted;
    for (auto* run : {&first, &middle, &last}) {
        auto part = SortRun(*run, Name());
        sorted.insert(sorted.end(), part.begin(), part.end());
    }
    // Assigned only after all three runs sorted: a cycle in this group throws earlier, leaving the
    // list as it was and _sorted false, so the next update tries again.
    _systems = std::move(sorted);
    _sorted = true;
    for (SystemBase* s : _systems)
        if (auto* g = dynamic_cast<ComponentSystemGroup*>(s)) g->SortSystems();
}

void ComponentSystemGroup::OnUpdate() {
    if (!_sorted) SortSystems();
    // Index loop: a member may add systems to this group while it runs.
    ISystemProfiler* profiler = GetWorld().Profiler();
    // A system added meanwhile goes to the end of the list and still runs in this pass; it takes
    // its sorted place at the next update.
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        SystemBase* s = _systems[i];
        if (profiler) profiler->BeginSystem(*s);
        // Caught per member, so one failing system neither stops those after it nor skips the
        // profiler's EndSystem. A sorting error thrown by a nested group's update ends up here
        // too.
        try {
            s->Update();
        } catch (const std::exception& ex) {
            log::Error("{}:: Unhandled exception in update: {}", s->Name(), ex.what());
        }
        if (profiler) profiler->EndSystem(*s);
    }
}

// ---- registry ----

SystemRegistry& SystemRegistry::Global() {
    // Built on first use, so registrations from other files' static initialisers work in whatever
    // order they run. It is never deleted and thus stays usable during static destruction.
    static SystemRegistry* registry = [] {
        auto* r = new SystemRegistry();
        RegisterPlatformSystems(*r);
        return r;
    }();
    return *registry;
}

bool SystemRegistry::Add(SystemTypeInfo info) {
    if (Find(info.Name)) return false;
    // Held by pointer so that the addresses given out by Find and AllTypes stay valid when the
    // vector grows.
    _types.push_back(std::make_unique<SystemTypeInfo>(std::move(info)));
    return true;
}

const SystemTypeInfo* SystemRegistry::Find(std::string_view name) const {
    for (const auto& t : _types)
        if (t->Name == name) return t.get();
    return nullptr;
}

std::vector<const SystemTypeInfo*> SystemRegistry::AllTypes() const {
    std::vector<const SystemTypeInfo*> out;
    for (const auto& t : _types)
        out.push_back(t.get());
    // Registration order depends on static initialisation across source files, which the language
    // leaves unspecified; sorting by name makes the result independent of it.
    std::sort(out.begin(), out.end(), [](const SystemTypeInfo* a, const SystemTypeInfo* b) {
        return SystemNameLess(a->Name, b->Name);
    });
    return out;
}

}  // namespace lotmerge::ecs
