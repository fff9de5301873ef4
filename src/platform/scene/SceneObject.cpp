/*
 * Keeps the object tree consistent while it is edited: parent links, owned children, components
 * and remembered lookups. Changes that affect activation are stored here first and then handed to
 * the scene, which brings the components into line. Structural changes also advance the hierarchy
 * generation, so answers remembered with it expire.
 */
#include "platform/scene/SceneObject.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/scene/SafeDivide.h"
#include "platform/scene/Scene.h"

namespace lotmerge::scene {

namespace {

// Incremented before use, so the first object gets 1.
std::atomic<std::uint64_t> nextInstanceId{0};

}  // namespace

SceneObject::SceneObject(std::string name)
    : _name(std::move(name)),
      _instanceId(++nextInstanceId),
      _life(std::make_shared<scene::LifeToken>()),
      _transform(*this) {}

SceneObject::~SceneObject() {
    HierarchyChanged();
    // Children first, then this object's components (each may still look at its owner).
    _children.clear();
    // Removes the last added first and clears the remembered lookups after each, so the next
    // component's destructor is not handed a cached pointer to one already freed.
    while (!_components.empty()) {
        _components.pop_back();
        ComponentsChanged();
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::Warning("SceneObject:: Layer {} of '{}' is outside 0..31; kept {}", layer, Path(),
                     _layer);
        return;
    }
    if (layer != _layer) HierarchyChanged();
    _layer = layer;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_scene && !_destroying) _scene->RefreshActivation(*this);
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->_parent)
        o = o->_parent;
    return *o;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    const char* refusal = nullptr;
    if (!_scene)
        refusal = "it is not in a scene";
    else if (IsDestroyed())
        refusal = "it is being destroyed";
    else if (parent && parent->_scene != _scene)
        refusal = "the parent belongs to another scene";
    else if (parent && parent->IsChildOf(*this))
        refusal = "the parent is inside its own subtree";
    else if (parent && parent->IsDestroyed())
        refusal = "the parent is being destroyed";
    if (refusal) {
        log::Error("SceneObject:: Cannot move '{}' under '{}': {}", Path(),
                   parent ? parent->Path() : std::string("the scene root"), refusal);
        return;
    }

    // Read while the old parent is still linked; after the move the world values would be worked
    // out through the new one.
    const glm::vec3 position = _transform.Position();
    const glm::quat rotation = _transform.Rotation();
    const glm::vec3 scale = _transform.LossyScale();

    // The local pointer is the sole owner until the push below; dropping it in between would
    // destroy this object.
    std::unique_ptr<SceneObject> self = _scene->Detach(*this);
    HierarchyChanged();
    _parent = parent;
    (parent ? parent->_children : _scene->_roots).push_back(std::move(self));

    if (worldPositionStays) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->_transform.LossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes a local scale of 3.
        _transform.SetLocalScale(SafeDivide(scale, parentScale));
    }
    // Must follow the relinking, so that activation is judged by the new ancestors.
    _scene->RefreshActivation(*this);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (o == &ancestor) return true;
    return false;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    if (path == ".") return const_cast<SceneObject*>(this);
    if (path.empty()) return nullptr;
    const SceneObject* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // "Body/Wheel" leaves "Wheel" for the next round; "Body/" leaves nothing, so it finds the
        // same child as "Body".
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const auto& child : at->_children)
            if (child->_name == name) {
                next = child.get();
                // The search does not back up: if only a second "Body" holds "Wheel", "Body/Wheel"
                // finds nothing.
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
    std::string path = _name;
    for (const SceneObject* o = _parent; o; o = o->_parent)
        path = o->_name + "/" + path;
    return path;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("SceneObject::AddComponent: no component");
    Component& c = *component;
    c._object = this;
    // Stored before the scene hears of it, so callbacks run on waking can already find it. On an
    // object being destroyed it is registered but not refreshed.
    _components.push_back(std::move(component));
    ComponentsChanged();
    if (_scene) {
        _scene->Register(c);
        if (!_destroying) _scene->RefreshComponent(c);
    }
    return c;
}

}  // namespace lotmerge::scene
