/*
 * Holds a component's link to its owner and the handles tied to its enabled time. SetEnabled
 * records the flag and leaves the resulting changes to the scene, while AddUntilDisable stores
 * handles by id until they are removed or disposed together.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Demangle.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::scene {

Component::Component() : _life(std::make_shared<scene::LifeToken>()) {}

Component::~Component() = default;

// Needs an owner, unlike GetScene, which returns null without one.
Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

Scene* Component::GetScene() const {
    return _object ? _object->GetScene() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_object && _object->_scene && !_destroying) _object->_scene->RefreshComponent(*this);
}

std::uint64_t Component::AddUntilDisable(rx::DisposablePtr handle) {
    if (!handle) return 0;
    if (!_on) {
        // Only lives while enabled: not enabled now means over at once.
        handle->Dispose();
        return 0;
    }
    // Ids start at 1, leaving 0 to mean nothing was stored.
    const std::uint64_t id = ++_nextUntilDisableId;
    _untilDisable.emplace_back(id, std::move(handle));
    return id;
}

void Component::RemoveUntilDisable(std::uint64_t id) {
    // Drops the entry without disposing it; an unknown id matches nothing.
    std::erase_if(_untilDisable, [id](const auto& entry) { return entry.first == id; });
}

void Component::DisposeUntilDisable() {
    // Moved out first, so a handle that adds or removes entries while being disposed cannot
    // disturb this loop.
    auto handles = std::move(_untilDisable);
    _untilDisable.clear();
    for (auto& [id, handle] : handles)
        handle->Dispose();
}

std::string Component::TypeName() const {
    return Demangle(typeid(*this));
}

void Component::ReadFields(FieldReader& /*fields*/) {}

}  // namespace lotmerge::scene
