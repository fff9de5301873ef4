// Feeds arbitrary bytes to the navigation graph loader three ways and runs queries on whatever
// it accepts: a tile the validator lets through must be safe for every Detour query we make.

#include "platform/log/Log.h"
#include "platform/nav/GraphFile.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/Path.h"
#include "platform/nav/PathRequester.h"
#include "platform/nav/PathService.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using namespace lotmerge::nav;

void Exercise(std::span<const std::uint8_t> bytes) {
    PathService service;
    std::vector<GraphId> ids;
    if (!service.AddGraphs(bytes, "fuzz", ids).Ok()) return;
    PathRequester requester(service);
    std::size_t waypoints = 0;
    requester.SetCallback([&](Path& path) { waypoints += path.Waypoints().size(); });
    for (GraphId id : ids) {
        const NavGraph* graph = service.FindGraph(id);
        const glm::vec3 lo = graph->BoundsMin();
        const glm::vec3 hi = graph->BoundsMax();
        const glm::vec3 mid = (lo + hi) * 0.5f;
        const glm::vec3 probes[] = {lo, hi, mid, {lo.x, mid.y, hi.z}, {hi.x, mid.y, lo.z}};
        for (glm::vec3 p : probes)
            (void)service.NearestPoint(p);
        for (glm::vec3 from : probes) {
            for (glm::vec3 to : probes) {
                requester.StartPath(from, to);
                service.Update();
            }
        }
    }
    service.RemoveAllGraphs();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        lotmerge::log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::span<const std::uint8_t> bytes(data, size);

    // As given.
    Exercise(bytes);

    // With size and checksum made to match, so mutations reach the records and tiles.
    std::vector<std::uint8_t> resealed(bytes.begin(), bytes.end());
    if (ResealGraphFile(resealed)) Exercise(resealed);

    // As one bare Detour tile in a sound container.
    if (size % 4 == 0 && size <= graph_file::kMaxTileBytes) {
        GraphFileContents contents;
        contents.graphs.push_back(
            {"fuzz", {}, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        Exercise(WriteGraphFile(contents));
    }
    return 0;
}
