#pragma once
// The application's focus and pause notifications as streams. The front end (window focus,
// minimise, close, SIGINT/SIGTERM, end of a headless run) raises them through the engine.

#include "platform/rx/Subject.h"

namespace lotmerge::rx {

// true when the application gains focus, false when it loses it.
Subject<bool>& OnApplicationFocus();
// true when the application is paused (minimised, sent to the background), false on resume.
Subject<bool>& OnApplicationPause();
// Raised once when the application is asked to quit, before it loses focus (and so before
// anything saves on that), so that what is still owed can settle first.
Subject<Unit>& OnApplicationQuitting();

}  // namespace lotmerge::rx
