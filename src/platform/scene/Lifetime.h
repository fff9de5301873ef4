#pragma once
// Ties reactive subscriptions and per-frame routines to scene objects and components, so a
// subscriber's subscriptions end with it.

#include <functional>

#include "platform/rx/Disposable.h"
#include "platform/rx/FrameScheduler.h"

namespace lotmerge::scene {

class Component;
class SceneObject;

// Disposed when `owner` is destroyed (at once if it already has been). Returns `handle`.
rx::DisposablePtr AddTo(rx::DisposablePtr handle, SceneObject& owner);
rx::DisposablePtr AddTo(rx::DisposablePtr handle, Component& owner);
// Disposed when `owner` stops being active and enabled, or is destroyed.
rx::DisposablePtr AddUntilDisable(rx::DisposablePtr handle, Component& owner);

// Runs `step` with the frame delta every tick of `scheduler` (from the next tick on) until it
// returns false, the handle is disposed, or `owner` stops being active and enabled. An owner
// that is not active and enabled gets no routine (logged; the handle comes back disposed).
rx::DisposablePtr StartRoutine(Component& owner, std::function<bool(float)> step,
                               rx::FrameScheduler& scheduler = rx::FrameScheduler::Main());

}  // namespace lotmerge::scene
