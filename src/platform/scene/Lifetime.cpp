/*
 * Puts subscriptions and per-frame routines on the disposable lists of their owners, so they end
 * when the owner is disabled or destroyed. StartRoutine schedules a step, lists its handle until
 * disable, and takes it off the list again if the step finishes first.
 */
#include "platform/scene/Lifetime.h"

#include <memory>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::scene {

rx::DisposablePtr AddTo(rx::DisposablePtr handle, SceneObject& owner) {
    owner.Disposables().Add(handle);
    return handle;
}

rx::DisposablePtr AddTo(rx::DisposablePtr handle, Component& owner) {
    owner.Disposables().Add(handle);
    return handle;
}

rx::DisposablePtr AddUntilDisable(rx::DisposablePtr handle, Component& owner) {
    owner.AddUntilDisable(handle);
    return handle;
}

rx::DisposablePtr StartRoutine(Component& owner, std::function<bool(float)> step,
                               rx::FrameScheduler& scheduler) {
    if (!owner.IsActiveAndEnabled()) {
        log::Warning(
            "Scene:: A routine of {} on '{}' was not started: it is not active and enabled",
            owner.TypeName(), owner.Object().Path());
        return rx::EmptyDisposable();
    }
    struct Link {
        std::weak_ptr<LifeToken> ownerAlive;
        Component* owner = nullptr;
        std::uint64_t id = 0;
    };
    // Shared because the id exists only once EveryFrame has returned, while the callback must
    // already hold the place it will read it from.
    auto link = std::make_shared<Link>();
    // Tested before the raw owner pointer is used, since step may have destroyed the owner.
    link->ownerAlive = owner.LifeToken();
    link->owner = &owner;
    auto handle = scheduler.EveryFrame([link, step = std::move(step)](float dt) {
        const bool goOn = step(dt);
        // Ended on its own: the owner need not keep the handle until its next disable.
        if (!goOn && !link->ownerAlive.expired()) link->owner->RemoveUntilDisable(link->id);
        return goOn;
    });
    link->id = owner.AddUntilDisable(handle);
    return handle;
}

}  // namespace lotmerge::scene
