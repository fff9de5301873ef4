#include "frame/SubscriptionOwner.h"

#include <utility>

namespace lotmerge::SignalsFramework {

SubscriptionOwner::SubscriptionOwner(SubscriptionOwner&& other) noexcept
    : _handles(std::move(other._handles)) {
    other._handles.clear();
}

SubscriptionOwner& SubscriptionOwner::operator=(SubscriptionOwner&& other) noexcept {
    if (this != &other) {
        DisposeAll();
        _handles = std::move(other._handles);
        other._handles.clear();
    }
    return *this;
}

rx::DisposablePtr SubscriptionOwner::Add(rx::DisposablePtr handle) {
    if (handle) _handles.push_back(handle);
    return handle;
}

void SubscriptionOwner::DisposeAll() {
    // Taken first: a callback run by a disposal may add to this owner again.
    auto handles = std::move(_handles);
    _handles.clear();
    for (auto& h : handles)
        h->Dispose();
}

}  // namespace lotmerge::SignalsFramework
