#pragma once
// Ties subscriptions to an object's lifetime: keep one as a member, add each handle to it,
// and the handles are disposed, in the order they were added, when the object is destroyed.

#include <cstddef>
#include <vector>

#include "platform/rx/Disposable.h"

namespace lotmerge::SignalsFramework {

class SubscriptionOwner {
public:
    SubscriptionOwner() = default;
    ~SubscriptionOwner() { DisposeAll(); }

    SubscriptionOwner(const SubscriptionOwner&) = delete;
    SubscriptionOwner& operator=(const SubscriptionOwner&) = delete;
    // Moving hands the handles over; the source is left empty.
    SubscriptionOwner(SubscriptionOwner&& other) noexcept;
    // Disposes the handles held so far, then takes the other's.
    SubscriptionOwner& operator=(SubscriptionOwner&& other) noexcept;

    // Keeps `handle` until this owner is destroyed; returns it. Null handles are ignored.
    rx::DisposablePtr Add(rx::DisposablePtr handle);
    // Disposes every handle held so far; the owner can take new ones afterwards.
    void DisposeAll();
    std::size_t Count() const { return _handles.size(); }

private:
    std::vector<rx::DisposablePtr> _handles;
};

// `AddTo(channel.Subscribe(...), _subs)`: binds a subscription to its owner.
inline rx::DisposablePtr AddTo(rx::DisposablePtr handle, SubscriptionOwner& owner) {
    return owner.Add(std::move(handle));
}

}  // namespace lotmerge::SignalsFramework
