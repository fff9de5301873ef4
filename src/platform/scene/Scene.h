#pragma once
// A scene: owns its root objects (and through them every object), drives the components'
// lifecycle and per-frame updates, instantiates templates and carries out destruction.
//
// Frame: Update(dt) first runs the pending Start calls (looping while Starts enable more
// components), then Update of every enabled, started component; LateUpdate(dt) runs LateUpdate
// likewise and then destroys what Destroy asked for during the frame. Components are visited in
// the order they joined the scene (creation order; a template's in depth-first order), and a
// component that joins during a pass waits for the next frame.
//
// Activation is applied in passes over the affected subtree, parents before children and each
// object's components in order: first OnDisable of what stops, then Awake of what wakes for the
// first time, then OnEnable of what starts — so every Awake of one activation (one template
// instance, say) runs before any of its OnEnables.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::scene {

class ComponentRegistry;
class Template;

class Scene {
public:
    // Templates are built with `registry` (the global one unless given).
    Scene();
    explicit Scene(const ComponentRegistry& registry);
    // Destroys every object, with the usual OnDisable and OnDestroy calls.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const ComponentRegistry& Registry() const { return *_registry; }

    // A new, active, empty object at the origin of its parent.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

    // Builds an instance of the template under `parent` (the template root's local transform
    // then is local to it). Fields are read and references resolved before anything wakes;
    // a bad template throws TemplateError and leaves the scene as it was.
    SceneObject& Instantiate(const Template& source, SceneObject* parent = nullptr);
    // The same, with the instance root placed at a world position and rotation.
    SceneObject& Instantiate(const Template& source, glm::vec3 position, glm::quat rotation,
                             SceneObject* parent = nullptr);

    // Destroys at the end of the frame (LateUpdate or FlushDestroyed). Asking twice is harmless.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Destroys now: OnDisable, then OnDestroy, over the subtree; then subscriptions are
    // disposed and the memory is freed. Allowed inside callbacks; references the caller holds
    // to what was destroyed are dangling afterwards (Ref<T> reads empty).
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    void FlushDestroyed();

    void Update(float deltaSeconds);
    void LateUpdate(float deltaSeconds);

    std::size_t RootCount() const { return _roots.size(); }
    SceneObject& Root(std::size_t index) const { return *_roots.at(index); }
    // A path whose first name is a root's: "Level/Spawner/Line".
    SceneObject* Find(std::string_view path) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : _roots)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& root : _roots)
            root->CollectInChildren(out, includeInactive);
        return out;
    }

private:
    friend class SceneObject;
    friend class Component;

    struct Tracked;
    SceneObject& Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);
    void Register(Component& component);
    void Unregister(Component& component);
    void RefreshActivation(SceneObject& top);
    void RefreshComponent(Component& component);
    void QueueStart(Component& component);
    void RunPendingStarts();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void Forget(SceneObject& object);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void CompactUpdateList();
    void CallDisable(Component& c);

    const ComponentRegistry* _registry;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<Component*> _updateList;
    std::size_t _updateHoles = 0;
    int _iterating = 0;
    std::vector<std::pair<Component*, std::weak_ptr<LifeToken>>> _pendingStart;
    struct DestroyRequest {
        SceneObject* object;
        Component* component;
        std::weak_ptr<LifeToken> alive;
    };
    std::vector<DestroyRequest> _destroyQueue;
    bool _tearingDown = false;
};

}  // namespace lotmerge::scene
