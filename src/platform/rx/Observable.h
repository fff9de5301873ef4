#pragma once
// A stream that can be subscribed to: the read-only face of a subject, or the result of an
// operator such as Delay. Subscribing returns the handle that ends the subscription.

#include <functional>
#include <memory>
#include <utility>

#include "platform/rx/Disposable.h"

namespace lotmerge::rx {

template <typename T>
class Observable {
public:
    using Callback = std::function<void(const T&)>;
    using SubscribeFn = std::function<DisposablePtr(Callback)>;

    // A stream that never delivers.
    Observable() = default;
    explicit Observable(SubscribeFn subscribe) : _subscribe(std::move(subscribe)) {}

    DisposablePtr Subscribe(Callback callback) const {
        if (!_subscribe || !callback) return EmptyDisposable();
        return _subscribe(std::move(callback));
    }

private:
    SubscribeFn _subscribe;
};

}  // namespace lotmerge::rx
