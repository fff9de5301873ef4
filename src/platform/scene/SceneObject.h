#pragma once
// A scene object: a name, an active flag, a layer, a transform, components, and children that
// it owns. Objects are made by a Scene (CreateObject, Instantiate) and die through it
// (Destroy, DestroyImmediate), never by delete.
//
// ActiveSelf is the object's own flag; ActiveInHierarchy is true when it and all its ancestors
// are active and it belongs to a scene. Components follow ActiveInHierarchy (see Component.h).
//
// Paths name objects by their names joined with '/': "Body/Wheel" from an object is the child
// "Wheel" of its child "Body" (the first match at each level); "." is the object itself.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace lotmerge::scene {

class Scene;
class Template;

class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Unique among all objects of the process, never reused.
    std::uint64_t InstanceId() const { return _instanceId; }
    // Physics layer, 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    // The scene, or nullptr while being built from a template.
    Scene* GetScene() const { return _scene; }
    // The template this object is the root of an instance of, if any.
    const Template* SourceTemplate() const { return _sourceTemplate; }

    SceneObject* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    SceneObject& Child(std::size_t index) const { return *_children.at(index); }
    SceneObject& Root();
    // Moves this object under `parent` (nullptr: to the scene's roots), as its last child.
    // With worldPositionStays the world position, rotation and scale are kept, else the local
    // ones. Refused (and logged) for a parent in another scene, inside this object's own
    // subtree, or being destroyed.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // True when `ancestor` is this object or one of its parents.
    bool IsChildOf(const SceneObject& ancestor) const;

    SceneObject* Find(std::string_view path) const;
    // Names from the outermost ancestor down to this object, joined with '/'.
    std::string Path() const;

    bool IsDestroyed() const { return _destroyRequested || _destroying; }
    const LifeTokenPtr& LifeToken() const { return _life; }
    // Disposed when this object is destroyed, after its components' OnDestroy.
    rx::CompositeDisposable& Disposables() { return _disposables; }

    // Adds a component; on an object active in the hierarchy it wakes and enables at once.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AddComponent(std::unique_ptr<Component>(std::move(component)));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components.at(index); }

    // The first component that is a T, in the order they were added.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // GetComponent remembered per type until a component is added to or removed from this
    // object: for lookups made every frame, where dynamic_cast would cost most of the frame.
    template <typename T>
    T* GetComponentCached() const {
        const void* key = &kLookupKey<T>;
        for (const CachedLookup& l : _lookups)
            if (l.key == key) return static_cast<T*>(l.found);
        T* found = GetComponent<T>();
        _lookups.push_back({key, found});
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then each parent outwards. Inactive objects are passed over unless
    // includeInactive.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->_parent) {
            if (!includeInactive && !o->_activeInHierarchy) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Moves on whenever any object anywhere gains or loses a component or a parent, changes
    // layer, or dies: a GetComponentInParent answer remembered with it holds while it stays
    // the same.
    static std::uint64_t HierarchyGeneration() { return hierarchyGeneration; }

    // This object and its descendants, depth first, parents before children.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

private:
    friend class Scene;
    friend class Component;
    explicit SceneObject(std::string name);
    static void HierarchyChanged() { ++hierarchyGeneration; }

    static inline std::uint64_t hierarchyGeneration = 0;

    // One address per type, the key of a remembered lookup.
    template <typename T>
    static inline const char kLookupKey = 0;
    struct CachedLookup {
        const void* key;
        void* found;
    };
    void ComponentsChanged() {
        _lookups.clear();
        HierarchyChanged();
    }

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : _children)
            child->CollectInChildren(out, includeInactive);
    }

    std::string _name;
    std::uint64_t _instanceId;
    LifeTokenPtr _life;
    Transform _transform;
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    const Template* _sourceTemplate = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    mutable std::vector<CachedLookup> _lookups;
    rx::CompositeDisposable _disposables;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyRequested = false;
    bool _destroying = false;
};

}  // namespace lotmerge::scene
