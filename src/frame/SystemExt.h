#pragma once
// Helpers for systems. SafeDispose releases the subscriptions a system keeps, on destruction.

#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"

namespace lotmerge::EntitiesExt {

struct SystemExt {
    SystemExt() = delete;

    // Disposes every non-null handle in list order and empties the list. The list is taken
    // first, so a callback that touches it during disposal cannot invalidate the walk.
    static void SafeDispose(std::vector<rx::DisposablePtr>& list) {
        auto items = std::move(list);
        list.clear();
        for (auto& d : items)
            if (d) d->Dispose();
    }
};

}  // namespace lotmerge::EntitiesExt
