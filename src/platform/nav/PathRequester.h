#pragma once
// The path requester of one moving object. StartPath queues a request with its PathService;
// the result arrives later through the completion callback, called from PathService::Update on
// the main thread, never from inside StartPath. A requester has at most one request in flight:
// asking again before the result arrived replaces the start and end of the waiting request and
// keeps its place in the queue, so an object that asks every frame is not pushed back.

#include <glm/vec3.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace lotmerge::nav {

class Path;
class PathService;

class PathRequester {
public:
    using Callback = std::function<void(Path&)>;

    explicit PathRequester(PathService& service);
    // Drops a waiting request without calling back.
    ~PathRequester();
    PathRequester(const PathRequester&) = delete;
    PathRequester& operator=(const PathRequester&) = delete;

    void SetCallback(Callback callback) { _callback = std::move(callback); }
    // Restricts the search to graphs of this name; empty (the default) picks, among all
    // graphs, the one whose mesh comes nearest to the start.
    void SetGraphName(std::string name) { _graphName = std::move(name); }
    const std::string& GraphName() const { return _graphName; }

    // Positions in world metres.
    void StartPath(glm::vec3 start, glm::vec3 end);
    // Drops a waiting request without calling back.
    void Cancel();
    bool IsPending() const { return _queued; }

private:
    friend class PathService;

    PathService* _service;
    std::size_t _registryIndex = 0;
    Callback _callback;
    std::string _graphName;
    glm::vec3 _start{0.0f};
    glm::vec3 _end{0.0f};
    bool _queued = false;
    // A graph was removed while the request waited: it fails at the next Update.
    bool _graphsRemoved = false;
};

}  // namespace lotmerge::nav
