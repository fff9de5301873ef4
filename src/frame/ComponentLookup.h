#pragma once
// From a collider (or any scene-object component, a scene object, or a physics hit) to the game
// component behind it: the target's own object first, then each parent outwards. A hit whose
// collider no scene component owns finds nothing.

#include "platform/physics/Hits.h"
#include "platform/physics/SceneColliders.h"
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
    // From a collider the answer is the one it remembers (see Collider::OwnerInParent).
    template <typename T>
    static bool TryGetPhysRef(const physics::Collider* target, T*& out) {
        out = target ? target->OwnerInParent<T>() : nullptr;
        return out != nullptr;
    }
    // Sphere casts and ray casts report RaycastHit.
    template <typename T>
    static bool TryGetPhysRef(const physics::RaycastHit& hit, T*& out) {
        return TryGetPhysRef<T>(
            static_cast<const physics::Collider*>(physics::Physics::ColliderOf(hit)), out);
    }
    template <typename T>
    static bool TryGetPhysRef(const physics::OverlapHit& hit, T*& out) {
        return TryGetPhysRef<T>(
            static_cast<const physics::Collider*>(physics::Physics::ColliderOf(hit)), out);
    }

    template <typename T, typename Target>
    static T* GetPhysRef(const Target* target) {
        T* out = nullptr;
        TryGetPhysRef<T>(target, out);
        return out;
    }
    template <typename T>
    static T* GetPhysRef(const physics::RaycastHit& hit) {
        T* out = nullptr;
        TryGetPhysRef<T>(hit, out);
        return out;
    }
    template <typename T>
    static T* GetPhysRef(const physics::OverlapHit& hit) {
        T* out = nullptr;
        TryGetPhysRef<T>(hit, out);
        return out;
    }
};

}  // namespace lotmerge::EntitiesExt
