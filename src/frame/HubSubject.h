#pragma once
// A channel that carries two values at once: it wraps a channel of the record Data
// (X1, X2). Fire raises one Data; subscribing subscribes to the wrapped channel.

#include <utility>

#include "platform/rx/Subject.h"

namespace lotmerge::SignalsFramework {

template <typename T, typename T1>
class Subject {
public:
    struct Data {
        T X1{};
        T1 X2{};
    };
    using Callback = typename rx::Subject<Data>::Callback;

    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void Fire(T data, T1 data2) { _subject.OnNext(Data{std::move(data), std::move(data2)}); }
    void OnNext(const Data& value) { _subject.OnNext(value); }
    rx::DisposablePtr Subscribe(Callback callback) {
        return _subject.Subscribe(std::move(callback));
    }
    std::size_t ObserverCount() const { return _subject.ObserverCount(); }

    // The wrapped channel, for views such as a delayed one.
    rx::Subject<Data>& AsSubject() { return _subject; }

private:
    rx::Subject<Data> _subject;
};

}  // namespace lotmerge::SignalsFramework
