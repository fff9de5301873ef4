/*
 * Queues path requests, searches them on the loaded graphs and delivers pooled results through
 * callbacks. StartPath enqueues a requester; Update takes entries from the front, fills a Path
 * through Search, calls the callback and recycles the result unless it was claimed. Search snaps
 * both ends onto one graph, finds a polygon corridor and straightens it into corners, using two
 * buffers shared by all searches. Requesters are held as plain pointers, so they register on
 * construction and unregister on destruction.
 */
#include "platform/nav/PathService.h"

#include "platform/log/Log.h"
#include "platform/nav/GraphFile.h"
#include "platform/nav/Limits.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/Path.h"
#include "platform/nav/PathRequester.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace lotmerge::nav {

// A Detour build with DT_POLYREF64 has 64-bit refs and stops here at compile time.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "Detour is built with 32-bit refs");

namespace {

bool IsUsablePosition(glm::vec3 p) {
    for (int i = 0; i < 3; ++i) {
        // The finiteness test is needed for NaN, which compares false with the limit and would
        // otherwise pass.
        if (!std::isfinite(p[i]) || std::fabs(p[i]) > kMaxGraphCoordinate) return false;
    }
    return true;
}

std::string Show(glm::vec3 p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

PathServiceSettings Sanitised(PathServiceSettings s) {
    s.maxPathsPerUpdate = std::max(1, s.maxPathsPerUpdate);
    // This is the range NavGraph::Create requires for its maxSearchNodes.
    s.maxSearchNodes = std::clamp(s.maxSearchNodes, 1, 65535);
    s.maxPathPolygons = std::max(1, s.maxPathPolygons);
    s.maxWaypoints = std::max(2, s.maxWaypoints);
    for (int i = 0; i < 3; ++i) {
        // NaN would survive the std::min below, so it is replaced first. An infinite extent
        // becomes 0, not the cap, while 5000 becomes 1000.
        if (!std::isfinite(s.searchExtents[i]) || s.searchExtents[i] < 0.0f) {
            s.searchExtents[i] = 0.0f;
        }
        s.searchExtents[i] = std::min(s.searchExtents[i], 1000.0f);
    }
    return s;
}

}  // namespace

// A position moved onto a mesh: the polygon it landed on and the point there. A ref of 0 is
// Detour's value for no polygon.
struct PathService::Snapped {
    dtPolyRef ref = 0;
    glm::vec3 point{0.0f};
};

PathService::PathService(PathServiceSettings settings)
    : _settings(Sanitised(settings)), _owner(std::this_thread::get_id()) {
    // Sized from the sanitised settings, so both counts are positive. A corner takes three floats:
    // 100 waypoints need 300.
    _polygonBuffer.resize(static_cast<std::size_t>(_settings.maxPathPolygons));
    _cornerBuffer.resize(3 * static_cast<std::size_t>(_settings.maxWaypoints));
}

PathService::~PathService() {
    // Requesters may outlive the service. With _service null their destructors return early and
    // StartPath only logs a warning.
    for (PathRequester* r : _requesters) {
        r->_service = nullptr;
        r->_queued = false;
    }
    // Results not in the pool are still claimed. _paths owns them, so a claim does not keep one
    // alive past the service.
    const auto claimed =
        std::count_if(_paths.begin(), _paths.end(), [](const auto& p) { return !p->_pooled; });
    if (claimed > 0) {
        log::Warning("nav: path service destroyed while {} path results were still claimed",
                     claimed);
    }
}

// Loads all graphs of a file or none. Until every graph has been created, _graphs, added and
// _nextGraphId stay untouched, so a failure only drops what was built so far.
GraphLoadResult PathService::AddGraphs(std::span<const std::uint8_t> bytes, std::string_view source,
                                       std::vector<GraphId>& added) {
    GraphLoadResult result;
    GraphFileReadResult file = ReadGraphFile(bytes);
    if (!file.Ok()) {
        result.error = fmt::format("{}: {}", source, file.error);
        log::Error("nav: cannot load navigation graphs: {}", result.error);
        return result;
    }
    std::vector<std::unique_ptr<NavGraph>> created;
    for (std::size_t i = 0; i < file.contents.graphs.size(); ++i) {
        GraphRecord& record = file.contents.graphs[i];
        // Copied because the record is moved into Create, and the error message below still needs
        // the name.
        const std::string name = record.name;
        std::string error;
        const GraphId id{_nextGraphId + static_cast<std::uint32_t>(i)};
        auto graph = NavGraph::Create(id, std::move(record), file.contents.geometryHash,
                                      _settings.maxSearchNodes, error);
        if (!graph) {
            result.error = fmt::format("{}: graph {} ('{}'): {}", source, i, name, error);
            log::Error("nav: cannot load navigation graphs: {}", result.error);
            return result;
        }
        created.push_back(std::move(graph));
    }
    // With _nextGraphId at 5, a file of three graphs gets ids 5, 6 and 7 and the next file starts
    // at 8. Ids of removed graphs are not handed out again.
    _nextGraphId += static_cast<std::uint32_t>(created.size());
    for (auto& graph : created) {
        added.push_back(graph->Id());
        _graphs.push_back(std::move(graph));
    }
    return result;
}

bool PathService::RemoveGraph(GraphId id) {
    const auto it =
        std::find_if(_graphs.begin(), _graphs.end(), [id](const auto& g) { return g->Id() == id; });
    if (it == _graphs.end()) return false;
    _graphs.erase(it);
    // Every waiting request is marked, whatever graph name it asks for. It keeps its place and
    // fails in Update, so no callback runs from here.
    for (const QueueEntry& e : _queue) {
        if (e.requester != nullptr) e.requester->_graphsRemoved = true;
    }
    return true;
}

void PathService::RemoveAllGraphs() {
    // With nothing to remove, waiting requests stay unmarked and can still be searched if graphs
    // are added before their turn.
    if (_graphs.empty()) return;
    _graphs.clear();
    for (const QueueEntry& e : _queue) {
        if (e.requester != nullptr) e.requester->_graphsRemoved = true;
    }
}

std::vector<GraphId> PathService::Graphs() const {
    std::vector<GraphId> ids;
    ids.reserve(_graphs.size());
    for (const auto& g : _graphs)
        ids.push_back(g->Id());
    return ids;
}

const NavGraph* PathService::FindGraph(GraphId id) const {
    for (const auto& g : _graphs) {
        if (g->Id() == id) return g.get();
    }
    return nullptr;
}

// Snaps p onto each graph that matches the name and keeps the closest hit by squared distance. On
// a tie the graph added earlier wins, and when the result is null, out is unchanged.
const NavGraph* PathService::NearestGraph(glm::vec3 p, std::string_view graphName,
                                          Snapped& out) const {
    const NavGraph* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& g : _graphs) {
        if (!graphName.empty() && g->Name() != graphName) continue;
        Snapped candidate;
        if (!g->FindNearest(p, _settings.searchExtents, candidate.ref, candidate.point)) continue;
        const glm::vec3 d = candidate.point - p;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (best == nullptr || distance < bestDistance) {
            best = g.get();
            bestDistance = distance;
            out = candidate;
        }
    }
    return best;
}

std::optional<glm::vec3> PathService::NearestPoint(glm::vec3 p, std::string_view graphName) const {
    if (!IsUsablePosition(p)) return std::nullopt;
    Snapped snapped;
    if (NearestGraph(p, graphName, snapped) == nullptr) return std::nullopt;
    return snapped.point;
}

void PathService::Update() {
    if (std::this_thread::get_id() != _owner) {
        if (!_warnedWrongThread) {
            log::Error(
                "nav: PathService::Update called off the main thread; results are only "
                "delivered on the thread that created the service");
            _warnedWrongThread = true;
        }
        return;
    }
    // A nested call would overwrite _updating and start searches beyond the limit of the outer
    // one.
    if (_updating) {
        log::Error("nav: PathService::Update called from inside a path callback");
        return;
    }
    _updating = true;
    // Requests made from inside a callback wait for the next frame.
    const std::uint64_t endSerial = _nextSerial;
    int searches = 0;
    // Serials rise along the queue, so the first one at or past endSerial ends the pass. If
    // _nextSerial is 7 on entry, a request made in a callback gets 7 and waits.
    while (!_queue.empty() && _queue.front().serial < endSerial) {
        PathRequester* requester = _queue.front().requester;
        // A null requester is the hole left by a cancelled request.
        if (requester == nullptr) {
            _queue.pop_front();
            continue;
        }
        const bool failsUnsearched = requester->_graphsRemoved;
        // Requests that fail unsearched do not use up the limit. Breaking before the pop leaves
        // the next request at the front for the following Update.
        if (!failsUnsearched && searches >= _settings.maxPathsPerUpdate) break;
        _queue.pop_front();
        // Cleared before the callback, so that a StartPath made inside it enqueues a new entry.
        requester->_queued = false;
        requester->_graphsRemoved = false;

        Path& path = AcquirePath();
        path.Reset(requester->_start, requester->_end);
        if (failsUnsearched) {
            path.Fail("the navigation graphs were removed while the request waited");
        } else {
            Search(*requester, path);
            ++searches;
        }
        // A copy, because the callback may destroy its requester.
        const PathRequester::Callback callback = requester->_callback;
        // Holds off recycling in Path::Release until the callback is done, even if it claims and
        // releases the result.
        path._delivering = true;
        if (callback) callback(path);
        path._delivering = false;
        if (path._claims.empty()) Recycle(path);
    }
    _updating = false;
}

// Counts only live entries, since cancelled ones can remain in the queue as holes.
std::size_t PathService::PendingCount() const {
    return static_cast<std::size_t>(std::count_if(
        _queue.begin(), _queue.end(), [](const QueueEntry& e) { return e.requester != nullptr; }));
}

void PathService::Search(const PathRequester& requester, Path& path) {
    const glm::vec3 start = requester._start;
    const glm::vec3 end = requester._end;
    const glm::vec3 ext = _settings.searchExtents;
    if (!IsUsablePosition(start) || !IsUsablePosition(end)) {
        path.Fail(fmt::format("start {} or destination {} is not a finite position within {} m",
                              Show(start), Show(end), kMaxGraphCoordinate));
        return;
    }
    if (_graphs.empty()) {
        path.Fail("no navigation graph is loaded");
        return;
    }
    Snapped from;
    const NavGraph* graph = NearestGraph(start, requester._graphName, from);
    if (graph == nullptr) {
        const bool named = !requester._graphName.empty();
        // Tells a name that no graph has from a graph that exists but lies out of reach of the
        // start.
        const bool exists = std::any_of(_graphs.begin(), _graphs.end(), [&](const auto& g) {
            return g->Name() == requester._graphName;
        });
        path.Fail(named && !exists
                      ? fmt::format("no navigation graph is named '{}'", requester._graphName)
                      : fmt::format("start {} is farther than {} m from every navigation mesh",
                                    Show(start), Show(ext)));
        return;
    }
    // Set before the destination is looked up, so later failures still report which graph was
    // used.
    path._graph = graph->Id();
    Snapped to;
    // The destination is snapped onto the start's graph even if another graph is nearer, because a
    // path stays within one mesh.
    if (!graph->FindNearest(end, ext, to.ref, to.point)) {
        path.Fail(fmt::format("destination {} is farther than {} m from navigation mesh '{}'",
                              Show(end), Show(ext), graph->Name()));
        return;
    }

    const dtNavMeshQuery& query = graph->DetourQuery();
    int polygonCount = 0;
    const float startPoint[3] = {from.point.x, from.point.y, from.point.z};
    const float endPoint[3] = {to.point.x, to.point.y, to.point.z};
    const dtStatus found =
        query.findPath(from.ref, to.ref, startPoint, endPoint, &graph->Filter(),
                       _polygonBuffer.data(), &polygonCount, _settings.maxPathPolygons);
    if (dtStatusFailed(found) || polygonCount == 0) {
        path.Fail(fmt::format("path search failed (Detour status 0x{:08x})", found));
        return;
    }
    // When Detour cannot reach the target it still reports success, with a path that ends
    // elsewhere. A last polygon other than to.ref reveals this, and the status bits give the
    // reason.
    if (_polygonBuffer[static_cast<std::size_t>(polygonCount - 1)] != to.ref) {
        if ((found & DT_OUT_OF_NODES) != 0) {
            path.Fail(fmt::format("the search ran out of its {} nodes before reaching {}",
                                  _settings.maxSearchNodes, Show(end)));
        } else if ((found & DT_BUFFER_TOO_SMALL) != 0) {
            path.Fail(
                fmt::format("the path crosses more than {} polygons", _settings.maxPathPolygons));
        } else {
            path.Fail(
                fmt::format("destination {} cannot be reached from {}", Show(end), Show(start)));
        }
        return;
    }
    int cornerCount = 0;
    const dtStatus straight = query.findStraightPath(startPoint, endPoint, _polygonBuffer.data(),
                                                     polygonCount, _cornerBuffer.data(), nullptr,
                                                     nullptr, &cornerCount, _settings.maxWaypoints);
    if (dtStatusFailed(straight) || cornerCount == 0) {
        path.Fail(fmt::format("straightening the path failed (Detour status 0x{:08x})", straight));
        return;
    }
    if ((straight & DT_BUFFER_TOO_SMALL) != 0) {
        path.Fail(fmt::format("the path has more than {} corners", _settings.maxWaypoints));
        return;
    }
    // cornerCount is at most maxWaypoints, which AcquirePath reserved, so this does not
    // reallocate.
    path._waypoints.resize(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        // Corners are packed as x, y, z, so corner 2 starts at index 6.
        const float* c = &_cornerBuffer[3 * static_cast<std::size_t>(i)];
        path._waypoints[static_cast<std::size_t>(i)] = {c[0], c[1], c[2]};
    }
}

void PathService::Register(PathRequester& requester) {
    requester._registryIndex = _requesters.size();
    _requesters.push_back(&requester);
}

// Removes in constant time by moving the last requester into the gap: taking A out of A, B, C
// leaves C, B. The moved one needs its new index, or its own removal would hit the wrong slot.
void PathService::Unregister(PathRequester& requester) {
    const std::size_t index = requester._registryIndex;
    _requesters[index] = _requesters.back();
    _requesters[index]->_registryIndex = index;
    _requesters.pop_back();
}

void PathService::Enqueue(PathRequester& requester) {
    requester._queued = true;
    _queue.push_back({&requester, _nextSerial++});
}

// Blanks the entry instead of erasing it from the middle. Update reads the front afresh after each
// callback, so a callback may cancel or destroy other requesters.
void PathService::Dequeue(PathRequester& requester) {
    const auto it = std::find_if(_queue.begin(), _queue.end(),
                                 [&](const QueueEntry& e) { return e.requester == &requester; });
    if (it != _queue.end()) it->requester = nullptr;
    requester._queued = false;
    // Leading holes go at once so the queue does not grow under request-and-cancel churn.
    while (!_queue.empty() && _queue.front().requester == nullptr)
        _queue.pop_front();
}

// Grows the pool only when no result is free. Each Path is a separate heap object, so references
// to it stay valid while _paths grows. The caller must call Reset, as the result still carries its
// previous contents.
Path& PathService::AcquirePath() {
    if (_freePaths.empty()) {
        _paths.push_back(std::unique_ptr<Path>(new Path(*this)));
        _paths.back()->_waypoints.reserve(static_cast<std::size_t>(_settings.maxWaypoints));
        _freePaths.push_back(_paths.back().get());
    }
    Path* path = _freePaths.back();
    _freePaths.pop_back();
    return *path;
}

// Must run once per delivery, since the result is added to the free list without a check for
// duplicates.
void PathService::Recycle(Path& path) {
    path._pooled = true;
    path._claims.clear();
    _freePaths.push_back(&path);
}

}  // namespace lotmerge::nav
