/*
 * Both handles mark themselves disposed before running anything, so a Dispose made from inside
 * that work returns at once.
 */
#include "platform/rx/Disposable.h"

namespace lotmerge::rx {

void ActionDisposable::Dispose() {
    if (!_action) return;
    auto action = std::move(_action);
    _action = nullptr;
    action();
}

void CompositeDisposable::Add(DisposablePtr d) {
    if (!d) return;
    if (_disposed) {
        // A late handle is ended here, since no later Dispose would reach it.
        d->Dispose();
        return;
    }
    _items.push_back(std::move(d));
}

void CompositeDisposable::Dispose() {
    if (_disposed) return;
    _disposed = true;
    auto items = std::move(_items);
    _items.clear();
    for (auto& d : items)
        d->Dispose();
}

}  // namespace lotmerge::rx
