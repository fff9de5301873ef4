/*
 * Each accessor owns a function-local static subject built on the first call, so callers share one
 * stream per notification.
 */
#include "platform/rx/ApplicationStreams.h"

namespace lotmerge::rx {

Subject<bool>& OnApplicationFocus() {
    static Subject<bool> subject;
    return subject;
}

Subject<bool>& OnApplicationPause() {
    static Subject<bool> subject;
    return subject;
}

Subject<Unit>& OnApplicationQuitting() {
    static Subject<Unit> subject;
    return subject;
}

}  // namespace lotmerge::rx
