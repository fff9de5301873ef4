#pragma once
// The result of one path request: an error flag with its reason, or the waypoints of the
// straight path (its corners, from the start snapped onto the mesh to the snapped end).
// Results are pooled by their PathService. A result handed to a completion callback is valid
// during the callback; whoever keeps it longer claims it and releases it when done. An
// unclaimed result goes back to the pool when the callback returns, a claimed one when its
// last claim is released. Claims and releases happen on the main thread only.

#include "platform/nav/GraphId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lotmerge::nav {

class PathService;

class Path {
public:
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    bool Error() const { return _error; }
    // Why the path failed; empty when it did not.
    const std::string& ErrorMessage() const { return _errorMessage; }
    // Corners of the path in world metres; empty when the path failed.
    const std::vector<glm::vec3>& Waypoints() const { return _waypoints; }
    // The positions the request asked for, before snapping onto the mesh.
    glm::vec3 RequestedStart() const { return _requestedStart; }
    glm::vec3 RequestedEnd() const { return _requestedEnd; }
    // The graph that was searched; invalid when no graph was found for the start.
    GraphId Graph() const { return _graph; }

    // Keeps the result out of the pool until owner releases it. An owner claims a result once.
    void Claim(const void* owner);
    // Hands the owner's claim back; the last release returns the result to its pool.
    void Release(const void* owner);
    bool IsClaimedBy(const void* owner) const;
    std::size_t ClaimCount() const { return _claims.size(); }

private:
    friend class PathService;
    explicit Path(PathService& service) : _service(&service) {}
    void Reset(glm::vec3 start, glm::vec3 end);
    void Fail(std::string message);

    PathService* _service;
    bool _error = false;
    bool _delivering = false;
    bool _pooled = true;
    std::string _errorMessage;
    std::vector<glm::vec3> _waypoints;
    glm::vec3 _requestedStart{0.0f};
    glm::vec3 _requestedEnd{0.0f};
    GraphId _graph;
    std::vector<const void*> _claims;
};

}  // namespace lotmerge::nav
