/*
 * Tracks who still holds a pooled path result: Reset takes it into use, Claim and Release edit the
 * owner list, and the last release hands it to PathService::Recycle.
 */
#include "platform/nav/Path.h"

#include "platform/log/Log.h"
#include "platform/nav/PathService.h"

#include <algorithm>

namespace lotmerge::nav {

void Path::Claim(const void* owner) {
    if (_pooled) {
        log::Error("nav: a path result was claimed after it went back to its pool");
        return;
    }
    if (IsClaimedBy(owner)) {
        log::Warning("nav: a path result was claimed twice by the same owner");
        return;
    }
    _claims.push_back(owner);
}

void Path::Release(const void* owner) {
    const auto it = std::find(_claims.begin(), _claims.end(), owner);
    if (_pooled || it == _claims.end()) {
        log::Warning("nav: a path result was released by an owner that holds no claim on it");
        return;
    }
    _claims.erase(it);
    // During the callback _delivering is set and PathService::Update recycles the result
    // afterwards. Recycling here as well would put it on the free list twice, and two requests
    // would then share it.
    if (_claims.empty() && !_delivering) _service->Recycle(*this);
}

bool Path::IsClaimedBy(const void* owner) const {
    return std::find(_claims.begin(), _claims.end(), owner) != _claims.end();
}

void Path::Reset(glm::vec3 start, glm::vec3 end) {
    _error = false;
    _delivering = false;
    _pooled = false;
    _errorMessage.clear();
    _waypoints.clear();
    _requestedStart = start;
    _requestedEnd = end;
    _graph = {};
    _claims.clear();
}

void Path::Fail(std::string message) {
    _error = true;
    _errorMessage = std::move(message);
    _waypoints.clear();
}

}  // namespace lotmerge::nav
