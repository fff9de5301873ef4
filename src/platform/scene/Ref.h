#pragma once
// A non-owning reference to a scene object, a transform or a component that reads as empty
// once its target is destroyed, so a field may safely outlive what it points at. Refs inside
// templates are authored as paths and bound when the template is instantiated.

#include <cstddef>
#include <memory>
#include <type_traits>

namespace lotmerge::scene {

// Lives exactly as long as the scene object or component that holds it.
struct LifeToken {};
using LifeTokenPtr = std::shared_ptr<LifeToken>;

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null pointer
    // `alive` is the life token of the object or component behind `target`.
    Ref(T* target, const LifeTokenPtr& alive) : _target(target), _alive(alive) {
        if (!target) _alive.reset();
    }
    // Any scene object, transform or component: they expose their life token.
    template <typename U>
    requires std::is_convertible_v<U*, T*> && requires(U& u) {
        { u.LifeToken() } -> std::convertible_to<const LifeTokenPtr&>;
    }
    Ref(U& target) : _target(&target), _alive(target.LifeToken()) {}  // NOLINT: implicit
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _target(other.Get()), _alive(other.Token()) {}  // NOLINT

    // The target, or nullptr when unset or destroyed.
    T* Get() const { return _alive.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _target = nullptr;
        _alive.reset();
    }
    const std::weak_ptr<LifeToken>& Token() const { return _alive; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* _target = nullptr;
    std::weak_ptr<LifeToken> _alive;
};

}  // namespace lotmerge::scene
