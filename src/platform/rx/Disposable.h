#pragma once
// Disposable subscription handles. Disposing twice is harmless; a handle that goes out of
// scope does NOT dispose (subscriptions live until disposed, as observers expect).

#include <functional>
#include <memory>
#include <vector>

namespace lotmerge::rx {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

using DisposablePtr = std::shared_ptr<IDisposable>;

// Runs an action once, on the first Dispose.
class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : _action(std::move(action)) {}
    void Dispose() override;
    bool IsDisposed() const { return !_action; }

private:
    std::function<void()> _action;
};

// A list of handles disposed together, in the order they were added.
class CompositeDisposable final : public IDisposable {
public:
    void Add(DisposablePtr d);
    void Dispose() override;
    bool IsDisposed() const { return _disposed; }
    std::size_t Count() const { return _items.size(); }

private:
    std::vector<DisposablePtr> _items;
    bool _disposed = false;
};

// A handle that is already disposed (for subscriptions that could not be made).
inline DisposablePtr EmptyDisposable() {
    return std::make_shared<ActionDisposable>(nullptr);
}

}  // namespace lotmerge::rx
