#pragma once
// From a collider (or any scene-object component, or a scene object) to the game component
// behind it: the target's own object first, then each parent outwards.

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::EntitiesExt {

class ComponentLookup {
public:
    template <typename T>
    static bool TryGetPhysRef(const scene::SceneObject* target, T*& out) {
        out = target ? target->GetComponentInParent<T>(true) : nullptr;
        return out != nullptr;
    }
    template <typename T>
    static bool TryGetPhysRef(const scene::Component* target, T*& out) {
        return TryGetPhysRef<T>(target ? &target->Object() : nullptr, out);
    }
    template <typename T, typename Target>
    static T* GetPhysRef(const Target* target) {
        T* out = nullptr;
        TryGetPhysRef<T>(target, out);
        return out;
    }
};

}  // namespace lotmerge::EntitiesExt
