#pragma once
// The base of every component of a scene object. A component has a lifecycle driven by its
// scene (all on the main thread):
//
//   Awake      once, the first time its object is active in the hierarchy (even if the
//              component itself is disabled); before any OnEnable of the same activation.
//   OnEnable   each time it becomes enabled while its object and all its ancestors are active.
//   Start      once, before its first Update, at the start of the next Scene::Update in which
//              it is enabled.
//   Update, LateUpdate   every frame while enabled and started.
//   OnDisable  each time it stops being enabled (component disabled, object or an ancestor
//              deactivated, or destruction).
//   OnDestroy  once, after OnDisable, when it or its object is destroyed, if it had awoken.
//
// A callback that throws is logged and the scene goes on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"
#include "platform/scene/Ref.h"

namespace lotmerge::scene {

class FieldReader;
class Scene;
class SceneObject;
class Transform;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The owner; valid once the component has been added to an object.
    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    // The scene, or nullptr while the object is being built from a template.
    Scene* GetScene() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // True between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return _on; }
    // Destruction has been requested or is under way.
    bool IsDestroyed() const { return _destroyRequested || _destroying; }

    const LifeTokenPtr& LifeToken() const { return _life; }
    // Disposed when this component is destroyed (after OnDestroy).
    rx::CompositeDisposable& Disposables() { return _disposables; }
    // Disposed when this component next stops being enabled, or is destroyed. The id lets the
    // owner of the handle drop it earlier (RemoveUntilDisable) once it ended on its own.
    std::uint64_t AddUntilDisable(rx::DisposablePtr handle);
    void RemoveUntilDisable(std::uint64_t id);

    // The component's type for messages ("lotmerge::Foo::Bar").
    std::string TypeName() const;

    // Reads the component's authored fields when it is built from a template (before Awake).
    // Unknown fields are an error, so every field the template may carry must be read here.
    virtual void ReadFields(FieldReader& fields);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaSeconds*/) {}
    virtual void LateUpdate(float /*deltaSeconds*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class SceneObject;
    void DisposeUntilDisable();

    SceneObject* _object = nullptr;
    LifeTokenPtr _life;
    rx::CompositeDisposable _disposables;
    std::vector<std::pair<std::uint64_t, rx::DisposablePtr>> _untilDisable;
    std::uint64_t _nextUntilDisableId = 0;
    std::size_t _updateIndex = static_cast<std::size_t>(-1);
    bool _enabled = true;
    bool _awoken = false;
    bool _on = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyRequested = false;
    bool _destroying = false;
};

}  // namespace lotmerge::scene
