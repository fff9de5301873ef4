/*
 * Owns a tree of objects and drives the life of their components. Instantiate builds a detached
 * tree from a template, binds its references and passes it to Adopt, which registers the
 * components for updates and lets RefreshActivation run Awake and OnEnable. Starts wait in a queue
 * that Update drains before its loop; Destroy queues too, and LateUpdate flushes that queue at its
 * end. Callbacks can change the tree while it is being walked, so pointers are kept with weak life
 * tokens, and update slots are nulled first and compacted later.
 */
#include "platform/scene/Scene.h"

#include <exception>
#include <utility>

#include <fmt/core.h>

#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Template.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::scene {

namespace {

// The _updateIndex of a component without a slot in _updateList; it fails the bounds test in
// Unregister, so a second call changes nothing.
constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
// Bounds on work that callbacks keep adding within one call (Starts that enable more
// components, destructions asked for by OnDestroy); the rest waits for the next frame.
constexpr int kMaxRounds = 100;

using ObjectList = std::vector<std::pair<SceneObject*, std::weak_ptr<LifeToken>>>;
using ComponentList = std::vector<std::pair<Component*, std::weak_ptr<LifeToken>>>;

}  // namespace

// Runs one lifecycle callback; a throw is logged with the component and its object.
struct Scene::Tracked {
    template <typename F>
    static void Call(Component& c, const char* what, F&& f) {
        // Taken before the call, because the callback may destroy its own component and c could
        // not be asked afterwards.
        std::weak_ptr<LifeToken> alive = c.LifeToken();
        try {
            f();
        } catch (const std::exception& e) {
            Report(c, alive, what, e.what());
        } catch (...) {
            Report(c, alive, what, "unknown exception");
        }
    }
    static void Report(Component& c, const std::weak_ptr<LifeToken>& alive, const char* what,
                       const char* message) {
        if (alive.expired()) {
            log::Error("Scene:: {} of a component threw: {}", what, message);
            return;
        }
        log::Error("Scene:: {} of {} on '{}' threw: {}", what, c.TypeName(), c.Object().Path(),
                   message);
    }

    // Lists parents before their children and pairs each pointer with its token, so a later loop
    // can skip what an earlier callback destroyed.
    static void CollectSubtree(SceneObject& top, ObjectList& objects, ComponentList& components) {
        objects.emplace_back(&top, top.LifeToken());
        for (const auto& c : top._components)
            components.emplace_back(c.get(), c->LifeToken());
        for (const auto& child : top._children)
            CollectSubtree(*child, objects, components);
    }

    // Leaves out _enabled on purpose: a disabled component on an active object still gets its
    // Awake, and WantsOn adds the enabled test for OnEnable.
    static bool CanWake(const Component& c) {
        return !c._destroying && c._object->_activeInHierarchy && !c._object->_destroying;
    }
    static bool WantsOn(const Component& c) { return c._awoken && c._enabled && CanWake(c); }

    // Works on a tree that belongs to no scene yet, so no lifecycle callback runs here. If
    // anything throws, the unique_ptrs release the part built so far.
    static std::unique_ptr<SceneObject> BuildObject(
        const TemplateObject& node, const Template& source, const ComponentRegistry& registry,
        const std::string& parentPath, std::vector<FieldReader::PendingReference>& refs,
        std::unique_ptr<SceneObject> object) {
        object->_activeSelf = node.active;
        object->_layer = node.layer;
        Transform& t = object->GetTransform();
        t.SetLocalPosition(node.position);
        t.SetLocalRotation(node.rotation);
        t.SetLocalScale(node.scale);
        // Used in messages only and starts with the root's name: child 'Body' of root 'Car' gives
        // "Car/Body".
        const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;

        for (std::size_t k = 0; k < node.components.size(); ++k) {
            const TemplateComponent& data = node.components[k];
            const std::string place = fmt::format("{}: object '{}', component #{} '{}'",
                                                  source.Describe(), path, k, data.type);
            const ComponentRegistry::Entry* entry = registry.Find(data.type);
            if (!entry) throw TemplateError(fmt::format("{}: unknown component type", place));
            std::unique_ptr<Component> made;
            try {
                made = entry->create();
            } catch (const std::exception& e) {
                throw TemplateError(fmt::format("{}: could not be created: {}", place, e.what()));
            }
            if (!made) throw TemplateError(fmt::format("{}: its factory made nothing", place));
            Component& c = *made;
            // The component is attached before its fields are read, so its reader can already
            // reach the object and the components listed before it. Child objects do not exist at
            // that point.
            c._object = object.get();
            object->_components.push_back(std::move(made));
            object->ComponentsChanged();
            FieldReader reader(data.fields, place, refs);
            try {
                entry->read(c, reader);
                reader.CheckAllRead();
            } catch (const TemplateError&) {
                // Passed on unchanged; the handler below would put the place in front a second
                // time.
                throw;
            } catch (const std::exception& e) {
                throw TemplateError(fmt::format("{}: {}", place, e.what()));
            }
        }
        for (const TemplateObject& childNode : node.children) {
            auto child =
                Tracked::BuildObject(childNode, source, registry, path, refs,
                                     std::unique_ptr<SceneObject>(new SceneObject(childNode.name)));
            child->_parent = object.get();
            SceneObject::HierarchyChanged();
            object->_children.push_back(std::move(child));
        }
        return object;
    }

    static std::unique_ptr<SceneObject> BuildInstance(const Template& source,
                                                      const ComponentRegistry& registry) {
        std::vector<FieldReader::PendingReference> refs;
        auto root = BuildObject(source.Root(), source, registry, {}, refs,
                                std::unique_ptr<SceneObject>(new SceneObject(source.Root().name)));
        // References bind once everything exists, so they may point anywhere in the instance.
        for (const auto& r : refs) {
            // Looked up from the root, so the path leaves out the root's own name, unlike the
            // paths in messages.
            SceneObject* target = root->Find(r.path);
            if (!target)
                throw TemplateError(fmt::format("{}: no object at path '{}'", r.place, r.path));
            const std::string problem = r.bind(*target);
            if (!problem.empty()) throw TemplateError(fmt::format("{}: {}", r.place, problem));
        }
        // A plain pointer that does not keep the template alive.
        root->_sourceTemplate = &source;
        return root;
    }
};

Scene::Scene() : Scene(ComponentRegistry::Global()) {}

Scene::Scene(const ComponentRegistry& registry) : _registry(&registry) {}

Scene::~Scene() {
    // Roots go one at a time through the normal destruction with its callbacks. These may add new
    // roots, so the loop tests the list afresh each time and the guard bounds it; whatever is left
    // is simply freed.
    _tearingDown = true;
    for (int guard = 0; !_roots.empty() && guard < 100000; ++guard)
        DestroyObjectNow(*_roots.front());
    _roots.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    return Adopt(std::unique_ptr<SceneObject>(new SceneObject(std::move(name))), parent);
}

// Takes ownership of a detached tree and makes it live. A parent that cannot be used is not an
// error: the object goes to the root with a warning.
SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    if (parent && (parent->_scene != this || parent->IsDestroyed())) {
        log::Warning(
            "Scene:: '{}' cannot go under '{}' (another scene, or being destroyed); "
            "placed at the root",
            object->Name(), parent->Path());
        parent = nullptr;
    }
    // Join the scene depth first, so a template's components update in template order.
    std::vector<SceneObject*> stack{object.get()};
    std::vector<SceneObject*> order;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        // Pushed in reverse so that the first child is popped first: a root with children A and B,
        // where A has a child A1, gives root, A, A1, B.
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it)
            stack.push_back(it->get());
    }
    for (SceneObject* o : order) {
        // Set for the whole subtree before RefreshActivation, which treats an object outside this
        // scene as inactive.
        o->_scene = this;
        for (const auto& c : o->_components)
            Register(*c);
    }
    SceneObject& ref = *object;
    ref._parent = parent;
    SceneObject::HierarchyChanged();
    (parent ? parent->_children : _roots).push_back(std::move(object));
    // Comes last because Awake and OnEnable run inside it and must find the object linked to its
    // parent and its components registered.
    RefreshActivation(ref);
    return ref;
}

SceneObject& Scene::Instantiate(const Template& source, SceneObject* parent) {
    // A TemplateError leaves the scene unchanged, since the instance is complete before Adopt sees
    // it.
    return Adopt(Tracked::BuildInstance(source, *_registry), parent);
}

SceneObject& Scene::Instantiate(const Template& source, glm::vec3 position, glm::quat rotation,
                                SceneObject* parent) {
    // Place the root before it joins, so its Awake and OnEnable already see the pose.
    auto root = Tracked::BuildInstance(source, *_registry);
    Transform& t = root->GetTransform();
    // The same condition as in Adopt. Where it fails the object ends up at the root, so the given
    // pose is used as the local one.
    if (parent && parent->_scene == this && !parent->IsDestroyed()) {
        const Transform& p = parent->GetTransform();
        t.SetLocalPosition(p.InverseTransformPoint(position));
        // Turns the wanted world rotation into one relative to the parent: with both at 90 degrees
        // about y, the local rotation is the identity.
        t.SetLocalRotation(glm::inverse(p.Rotation()) * rotation);
    } else {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    }
    return Adopt(std::move(root), parent);
}

// Appends only, so it may be called while Update walks the list by index. The stored index lets
// Unregister find the slot without a search.
void Scene::Register(Component& component) {
    component._updateIndex = _updateList.size();
    _updateList.push_back(&component);
}

void Scene::Unregister(Component& component) {
    const std::size_t i = component._updateIndex;
    if (i < _updateList.size() && _updateList[i] == &component) {
        // Nulled and not erased: erasing would shift later entries under a running loop and make
        // their stored indexes wrong.
        _updateList[i] = nullptr;
        ++_updateHoles;
    }
    component._updateIndex = kNoIndex;
}

void Scene::CompactUpdateList() {
    // While Update or LateUpdate is on the stack the holes must stay, or the loop would skip
    // components and run past the shortened list.
    if (_updateHoles == 0 || _iterating != 0) return;
    std::erase(_updateList, nullptr);
    for (std::size_t i = 0; i < _updateList.size(); ++i)
        _updateList[i]->_updateIndex = i;
    _updateHoles = 0;
}

void Scene::CallDisable(Component& c) {
    std::weak_ptr<LifeToken> alive = c.LifeToken();
    // Cleared before the callback, so a refresh triggered from OnDisable does not disable the
    // component again.
    c._on = false;
    Tracked::Call(c, "OnDisable", [&c] { c.OnDisable(); });
    // Reached even if OnDisable threw, as Call swallows the exception; only a component destroyed
    // in its own callback is skipped.
    if (!alive.expired()) c.DisposeUntilDisable();
}

void Scene::QueueStart(Component& c) {
    // Start runs once in a component's life, and _startQueued prevents a second entry when it is
    // switched off and on again before its Start.
    if (c._started || c._startQueued) return;
    c._startQueued = true;
    _pendingStart.emplace_back(&c, c.LifeToken());
}

// Recomputes the active flags of a subtree, then runs three separate passes: OnDisable, Awake,
// OnEnable. Because of the split, components woken here have all had their Awake before this call
// runs the first OnEnable, so OnEnable may rely on what a sibling or child set up in Awake.
void Scene::RefreshActivation(SceneObject& top) {
    ObjectList objects;
    ComponentList components;
    Tracked::CollectSubtree(top, objects, components);
    // Parents come before children, so each reads its parent's fresh flag.
    for (auto& [o, alive] : objects) {
        const bool parentActive = o->_parent ? o->_parent->_activeInHierarchy : true;
        // An inactive parent wins: a child with _activeSelf true under an inactive root still gets
        // false.
        o->_activeInHierarchy = o->_activeSelf && parentActive && o->_scene == this;
    }
    // Every step re-checks the live state: a callback may change activation, enable flags or
    // destroy things under our feet.
    for (auto& [c, alive] : components)
        if (!alive.expired() && c->_on && !Tracked::WantsOn(*c)) CallDisable(*c);
    for (auto& [c, alive] : components) {
        if (alive.expired() || c->_awoken || !Tracked::CanWake(*c)) continue;
        // Set before the call, so a nested refresh cannot wake the component twice. An Awake that
        // throws is not repeated, and the component can still be enabled.
        c->_awoken = true;
        Component& comp = *c;
        Tracked::Call(comp, "Awake", [&comp] { comp.Awake(); });
    }
    for (auto& [c, alive] : components) {
        if (alive.expired() || c->_on || !Tracked::WantsOn(*c)) continue;
        c->_on = true;
        // Queued before OnEnable runs, so its Start comes ahead of those of objects that OnEnable
        // creates.
        QueueStart(*c);
        Component& comp = *c;
        Tracked::Call(comp, "OnEnable", [&comp] { comp.OnEnable(); });
    }
}

// Takes one component through the same steps as RefreshActivation. It reads _activeInHierarchy but
// does not recompute it, so that flag must be up to date.
void Scene::RefreshComponent(Component& c) {
    std::weak_ptr<LifeToken> alive = c.LifeToken();
    if (c._on && !Tracked::WantsOn(c)) CallDisable(c);
    if (alive.expired()) return;
    if (!c._awoken && Tracked::CanWake(c)) {
        c._awoken = true;
        Tracked::Call(c, "Awake", [&c] { c.Awake(); });
        if (alive.expired()) return;
    }
    if (!c._on && Tracked::WantsOn(c)) {
        c._on = true;
        QueueStart(c);
        Tracked::Call(c, "OnEnable", [&c] { c.OnEnable(); });
    }
}

void Scene::RunPendingStarts() {
    for (int round = 0; round < kMaxRounds && !_pendingStart.empty(); ++round) {
        // Taken out of the member first: a Start that enables more components appends to the
        // emptied queue, not to the list being walked, and those run in the next round.
        auto batch = std::move(_pendingStart);
        _pendingStart.clear();
        for (auto& [c, alive] : batch) {
            if (alive.expired()) continue;
            // Cleared before the checks below, so a component that was switched off in the
            // meantime can be queued again.
            c->_startQueued = false;
            if (!c->_on || c->_started) continue;  // queued again on its next OnEnable
            c->_started = true;
            Component& comp = *c;
            Tracked::Call(comp, "Start", [&comp] { comp.Start(); });
        }
    }
}

void Scene::Update(float deltaSeconds) {
    ++_iterating;
    // Runs ahead of the loop, so a component enabled since the last frame gets Start and its first
    // Update in the same call.
    RunPendingStarts();
    // Fixed before the loop: components that callbacks register land beyond it and wait for the
    // next frame.
    const std::size_t count = _updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _updateList[i];
        // Passes over holes left by destroyed components, and over those enabled earlier in this
        // loop, whose Start has not run yet.
        if (!c || !c->_on || !c->_started) continue;
        Tracked::Call(*c, "Update", [c, deltaSeconds] { c->Update(deltaSeconds); });
    }
    --_iterating;
    CompactUpdateList();
}

void Scene::LateUpdate(float deltaSeconds) {
    ++_iterating;
    const std::size_t count = _updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _updateList[i];
        if (!c || !c->_on || !c->_started) continue;
        Tracked::Call(*c, "LateUpdate", [c, deltaSeconds] { c->LateUpdate(deltaSeconds); });
    }
    --_iterating;
    // An object passed to Destroy during Update therefore still gets this frame's LateUpdate. The
    // flush comes before compaction so that the holes it leaves are closed at once.
    FlushDestroyed();
    CompactUpdateList();
}

void Scene::Destroy(SceneObject& object) {
    if (object._scene != this) {
        log::Error("Scene:: Destroy of '{}', which is not in this scene", object.Path());
        return;
    }
    if (object.IsDestroyed()) return;
    object._destroyRequested = true;
    // Stored with its token because the object may be gone before the flush, for instance along
    // with its parent; the entry is then skipped.
    _destroyQueue.push_back({&object, nullptr, object.LifeToken()});
}

void Scene::Destroy(Component& component) {
    if (component.GetScene() != this) {
        log::Error("Scene:: Destroy of a {} that is not in this scene", component.TypeName());
        return;
    }
    if (component.IsDestroyed()) return;
    component._destroyRequested = true;
    _destroyQueue.push_back({nullptr, &component, component.LifeToken()});
}

void Scene::DestroyImmediate(SceneObject& object) {
    if (object._scene != this) {
        log::Error("Scene:: DestroyImmediate of '{}', which is not in this scene", object.Path());
        return;
    }
    // The subtree is freed before this returns, unless its destruction is already under way, so
    // the caller must not use references into it afterwards.
    DestroyObjectNow(object);
}

void Scene::DestroyImmediate(Component& component) {
    if (component.GetScene() != this) {
        log::Error("Scene:: DestroyImmediate of a {} that is not in this scene",
                   component.TypeName());
        return;
    }
    DestroyComponentNow(component);
}

void Scene::FlushDestroyed() {
    for (int round = 0; round < kMaxRounds && !_destroyQueue.empty(); ++round) {
        // OnDestroy may call Destroy again; such requests go into the emptied queue and are
        // handled in the next round.
        auto batch = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& e : batch) {
            if (e.alive.expired()) continue;
            if (e.object)
                DestroyObjectNow(*e.object);
            else
                DestroyComponentNow(*e.component);
        }
    }
}

// Takes down a whole subtree in fixed stages: OnDisable for components that are on, OnDestroy for
// those that were awake, subscriptions, and only then the memory. During the callbacks the other
// objects of the subtree thus normally still exist.
void Scene::DestroyObjectNow(SceneObject& object) {
    // Ends re-entry, as when a component destroys its own object from OnDisable or OnDestroy.
    if (object._destroying) return;
    std::weak_ptr<LifeToken> objectAlive = object.LifeToken();
    ObjectList objects;
    ComponentList components;
    Tracked::CollectSubtree(object, objects, components);
    // Marks everything before the first callback: CanWake then refuses these components, so no
    // callback can switch one of them back on.
    for (auto& [o, alive] : objects)
        o->_destroying = true;
    for (auto& [c, alive] : components)
        c->_destroying = true;

    for (auto& [c, alive] : components)
        if (!alive.expired() && c->_on) CallDisable(*c);
    for (auto& [c, alive] : components) {
        // A component that never had its Awake gets no OnDestroy either.
        if (alive.expired() || !c->_awoken) continue;
        Component& comp = *c;
        Tracked::Call(comp, "OnDestroy", [&comp] { comp.OnDestroy(); });
    }
    for (auto& [c, alive] : components)
        if (!alive.expired()) c->_disposables.Dispose();
    for (auto& [o, alive] : objects)
        if (!alive.expired()) o->_disposables.Dispose();

    if (objectAlive.expired()) return;
    // Clears the update slots while the components still exist; otherwise the update loops would
    // follow pointers to freed memory.
    Forget(object);
    // Unlinked before it is freed, so destructors run when the parent or root list no longer holds
    // the object.
    std::unique_ptr<SceneObject> holder = Detach(object);
    holder.reset();
}

void Scene::DestroyComponentNow(Component& c) {
    if (c._destroying) return;
    std::weak_ptr<LifeToken> alive = c.LifeToken();
    c._destroying = true;
    if (c._on) CallDisable(c);
    // Tested again after each step that runs outside code, since that code may already have freed
    // the component.
    if (alive.expired()) return;
    if (c._awoken) Tracked::Call(c, "OnDestroy", [&c] { c.OnDestroy(); });
    if (alive.expired()) return;
    c._disposables.Dispose();
    if (alive.expired()) return;
    Unregister(c);
    SceneObject& owner = *c._object;
    for (auto it = owner._components.begin(); it != owner._components.end(); ++it)
        if (it->get() == &c) {
            // Moved out first, so the destructor runs only after the list is whole again and the
            // owner has been told of the change.
            std::unique_ptr<Component> holder = std::move(*it);
            owner._components.erase(it);
            owner.ComponentsChanged();
            holder.reset();
            break;
        }
}

void Scene::Forget(SceneObject& object) {
    for (const auto& c : object._components)
        Unregister(*c);
    for (const auto& child : object._children)
        Forget(*child);
}

std::unique_ptr<SceneObject> Scene::Detach(SceneObject& object) {
    // Objects without a parent are owned by _roots. The result is null if the owning list does not
    // hold the object.
    auto& list = object._parent ? object._parent->_children : _roots;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &object) {
            std::unique_ptr<SceneObject> out = std::move(*it);
            list.erase(it);
            object._parent = nullptr;
            SceneObject::HierarchyChanged();
            return out;
        }
    return nullptr;
}

SceneObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // For "Car/Body/Wheel" this is "Car", and "Body/Wheel" is left for the root's own Find.
    // Without a slash, substr takes the whole path.
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // The first root with a matching name decides: if the rest is not found there, later roots
        // of the same name are not tried.
        return root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

}  // namespace lotmerge::scene
