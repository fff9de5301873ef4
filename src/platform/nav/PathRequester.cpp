/*
 * Passes one object's path requests to its PathService, which sets _service to null if it is
 * destroyed first.
 */
#include "platform/nav/PathRequester.h"

#include "platform/log/Log.h"
#include "platform/nav/PathService.h"

namespace lotmerge::nav {

PathRequester::PathRequester(PathService& service) : _service(&service) {
    _service->Register(*this);
}

PathRequester::~PathRequester() {
    if (_service == nullptr) return;
    Cancel();
    _service->Unregister(*this);
}

void PathRequester::StartPath(glm::vec3 start, glm::vec3 end) {
    if (_service == nullptr) {
        log::Warning("nav: a path was requested after its path service was destroyed");
        return;
    }
    _start = start;
    _end = end;
    // Asking again clears the mark left by a graph removal, so the waiting request is searched on
    // the graphs that remain.
    _graphsRemoved = false;
    if (!_queued) _service->Enqueue(*this);
}

void PathRequester::Cancel() {
    if (_service != nullptr && _queued) _service->Dequeue(*this);
    _graphsRemoved = false;
}

}  // namespace lotmerge::nav
