#pragma once
// Deactivates listed scene objects at the end of the frame's after-simulation work, so every
// ordinary system of the group still sees them active. Destroyed objects are skipped.

#include <vector>
#include "platform/ecs/System.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::UpdateSys {

class DisableSceneObjectAfterUpdateSystem final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    void Add(scene::SceneObject& object);
    void Remove(scene::SceneObject& object);
    std::size_t PendingCount() const { return _toDisable.size(); }

protected:
    void OnUpdate() override;

private:
    std::vector<scene::Ref<scene::SceneObject>> _toDisable;
};

// Lists and unlists scene objects for deactivation at the end of the frame, in the default
// world's DisableSceneObjectAfterUpdateSystem (created on first request).
class DisableAfterUpdateExt {
public:
    static void DisableAfterUpdate(scene::SceneObject& object);
    static void RemoveFromDisabling(scene::SceneObject& object);
};

}  // namespace lotmerge::UpdateSys
