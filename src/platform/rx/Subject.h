#pragma once
// A multicast subject: OnNext delivers a copy of a value synchronously to every observer
// subscribed at the moment of the call, in subscription order. Observers may subscribe or
// dispose from inside a callback: one added during delivery first hears the next value, one
// removed during delivery is not called again. An observer that throws is logged and skipped;
// the others still hear the value.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"

namespace lotmerge::rx {

// The payload of a channel that carries none.
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

template <typename T>
class Subject {
public:
    using Callback = std::function<void(const T&)>;

    Subject() : _state(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    DisposablePtr Subscribe(Callback callback) { return SubscribeTo(_state, std::move(callback)); }

    // The subscribe side only; it stays safe to use after the subject is gone (then it
    // delivers nothing).
    Observable<T> AsObservable() const {
        std::weak_ptr<State> weak = _state;
        return Observable<T>([weak](Callback callback) -> DisposablePtr {
            auto state = weak.lock();
            if (!state) return EmptyDisposable();
            return SubscribeTo(state, std::move(callback));
        });
    }

    void OnNext(const T& value) {
        // Observers hear the value as it was raised, even if the raiser's own copy changes
        // during the delivery (an observer may well change it).
        const T payload = value;
        // Deliver to a snapshot of ids, skipping any removed meanwhile.
        const std::uint64_t lastId = _state->nextId;
        auto state = _state;
        ++state->delivering;
        for (std::size_t i = 0; i < state->observers.size(); ++i) {
            auto& o = state->observers[i];
            if (o.id > lastId || !o.callback) continue;
            auto cb = o.callback;  // the observer may dispose itself during the call
            // One observer's fault is its own: it is logged, the raiser and the observers
            // after it are not cut short, and the clean-up below still runs.
            try {
                cb(payload);
            } catch (const std::exception& ex) {
                log::Error("[Subject] Unhandled ex:: {}", ex.what());
            } catch (...) {
                log::Error("[Subject] Unhandled ex:: unknown exception");
            }
        }
        if (--state->delivering == 0) state->Compact();
    }

    // Observer slots held, disposed ones included until the clean-up after delivery.
    std::size_t StoredObservers() const { return _state->observers.size(); }

    std::size_t ObserverCount() const {
        std::size_t n = 0;
        for (auto& o : _state->observers)
            n += o.callback ? 1 : 0;
        return n;
    }

private:
    struct State;
    static DisposablePtr SubscribeTo(const std::shared_ptr<State>& state, Callback callback) {
        const std::uint64_t id = ++state->nextId;
        state->observers.push_back({id, std::move(callback)});
        std::weak_ptr<State> weak = state;
        return std::make_shared<ActionDisposable>([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }

    struct Observer {
        std::uint64_t id;
        Callback callback;
    };
    struct State {
        std::vector<Observer> observers;
        std::uint64_t nextId = 0;
        int delivering = 0;

        void Remove(std::uint64_t id) {
            for (auto& o : observers)
                if (o.id == id) o.callback = nullptr;
            if (delivering == 0) Compact();
        }
        void Compact() {
            std::erase_if(observers, [](const Observer& o) { return !o.callback; });
        }
    };
    std::shared_ptr<State> _state;
};

}  // namespace lotmerge::rx
