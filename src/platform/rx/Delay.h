#pragma once
// Delayed delivery on the frame clock: a view of a stream that hands each value to its
// observers `seconds` later, counted by a FrameScheduler (the main one unless given). Values
// are copied when they arrive. Disposing a subscription also drops the values still waiting
// for it.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/rx/Disposable.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

namespace lotmerge::rx {

template <typename T>
Observable<T> Delay(const Observable<T>& source, double seconds,
                    FrameScheduler& scheduler = FrameScheduler::Main()) {
    using Callback = typename Observable<T>::Callback;
    std::weak_ptr<detail::SchedulerCore> weakCore = scheduler.Core();
    return Observable<T>([source, seconds, weakCore](Callback callback) -> DisposablePtr {
        struct Link {
            bool alive = true;
            std::uint64_t nextId = 0;
            std::map<std::uint64_t, DisposablePtr> pending;
            Callback callback;
        };
        auto link = std::make_shared<Link>();
        link->callback = std::move(callback);
        std::weak_ptr<Link> weakLink = link;
        auto upstream = source.Subscribe([weakLink, seconds, weakCore](const T& value) {
            auto core = weakCore.lock();
            auto l = weakLink.lock();
            if (!core || !l || !l->alive) return;
            const std::uint64_t id = l->nextId++;
            l->pending[id] = core->Schedule(seconds, [weakLink, id, value] {
                auto inner = weakLink.lock();
                if (!inner || !inner->alive) return;
                inner->pending.erase(id);
                auto cb = inner->callback;  // the observer may dispose itself while called
                cb(value);
            });
        });
        return std::make_shared<ActionDisposable>([link, upstream] {
            link->alive = false;
            upstream->Dispose();
            auto pending = std::move(link->pending);
            link->pending.clear();
            for (auto& [id, handle] : pending)
                handle->Dispose();
            link->callback = nullptr;
        });
    });
}

template <typename T>
Observable<T> Delay(const Subject<T>& source, double seconds,
                    FrameScheduler& scheduler = FrameScheduler::Main()) {
    return Delay(source.AsObservable(), seconds, scheduler);
}

}  // namespace lotmerge::rx
