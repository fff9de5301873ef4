#pragma once
// The navigation service of a level: the store of loaded graphs and the queue of path
// requests. Update, called once per frame on the main thread, runs up to maxPathsPerUpdate
// waiting searches in the order they were asked for and calls each requester back with its
// result; the rest wait for the next frame. Everything here is main-thread only.
//
// Removing graphs fails every request that is waiting at that moment: each gets a result with
// the error flag at the next Update, so no search runs against a graph set it was not asked of.
// The service must outlive claimed results; requesters may outlive it (they then do nothing).

#include "platform/nav/GraphId.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lotmerge::nav {

class NavGraph;
class Path;
class PathRequester;

struct PathServiceSettings {
    int maxPathsPerUpdate = 64;  // searches run per Update, >= 1
    int maxSearchNodes = 2048;   // Detour search nodes per graph, 1 to 65535
    int maxPathPolygons = 512;   // longest polygon corridor a path may cross
    int maxWaypoints = 256;      // most corners a path may have
    // Half size of the box searched around a start, an end or a query point for the nearest
    // point on a mesh (metres); points farther off every mesh fail.
    glm::vec3 searchExtents{3.0f, 3.0f, 3.0f};
};

struct GraphLoadResult {
    std::string error;  // empty on success; otherwise names the source and what is wrong

    bool Ok() const { return error.empty(); }
};

class PathService {
public:
    explicit PathService(PathServiceSettings settings = {});
    ~PathService();
    PathService(const PathService&) = delete;
    PathService& operator=(const PathService&) = delete;

    // Loads every graph of a graph file (GraphFile.h). Appends the new ids to added, which the
    // caller owns and may reuse between loads. All or nothing: on an error nothing is added and
    // the error is logged and returned; source (a file or map name) opens the message.
    GraphLoadResult AddGraphs(std::span<const std::uint8_t> bytes, std::string_view source,
                              std::vector<GraphId>& added);
    // False when no such graph is loaded.
    bool RemoveGraph(GraphId id);
    void RemoveAllGraphs();
    // Ids of the loaded graphs, in load order.
    std::vector<GraphId> Graphs() const;
    std::size_t GraphCount() const { return _graphs.size(); }
    const NavGraph* FindGraph(GraphId id) const;

    // The point on a mesh nearest to p within searchExtents, on graphs of the given name (any
    // graph when empty); nothing when there is none.
    std::optional<glm::vec3> NearestPoint(glm::vec3 p, std::string_view graphName = {}) const;

    // Runs waiting searches and calls their requesters back (see above).
    void Update();
    std::size_t PendingCount() const;
    const PathServiceSettings& Settings() const { return _settings; }

private:
    friend class Path;
    friend class PathRequester;

    struct Snapped;

    void Register(PathRequester& requester);
    void Unregister(PathRequester& requester);
    void Enqueue(PathRequester& requester);
    void Dequeue(PathRequester& requester);
    void Recycle(Path& path);
    Path& AcquirePath();
    void Search(const PathRequester& requester, Path& path);
    const NavGraph* NearestGraph(glm::vec3 p, std::string_view graphName, Snapped& out) const;

    PathServiceSettings _settings;
    std::thread::id _owner;
    std::uint32_t _nextGraphId = 1;
    std::vector<std::unique_ptr<NavGraph>> _graphs;
    std::vector<PathRequester*> _requesters;
    struct QueueEntry {
        PathRequester* requester;  // null once cancelled
        std::uint64_t serial;
    };
    std::deque<QueueEntry> _queue;
    std::uint64_t _nextSerial = 0;
    bool _updating = false;
    std::vector<std::unique_ptr<Path>> _paths;
    std::vector<Path*> _freePaths;
    std::vector<std::uint32_t> _polygonBuffer;
    std::vector<float> _cornerBuffer;
    bool _warnedWrongThread = false;
};

}  // namespace lotmerge::nav
