// Path queries per second. On a synthetic 100 x 100 m lot with 50 box obstacles (agent radius
// 0.5 m, 0.2 m cells), and on every shipped map's baked graph, loaded from the content folder
// as the game loads it, with the cars' own requests: from each road block to each parking spot
// on the "car" graph. Detour's own findPath + findStraightPath is the baseline; the path service
// adds the nearest-polygon lookups of start and end, the queue and the callback.

#include "content/loading/ContentLoader.h"
#include "content/records/MapData.h"
#include "platform/log/Log.h"
#include "platform/nav/NavBaker.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/Path.h"
#include "platform/nav/PathRequester.h"
#include "platform/nav/PathService.h"
#include "platform/random/Random.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lotmerge;
using namespace lotmerge::nav;

// Times path searches over navigation meshes at three depths: Detour with the polygons already
// known, Detour from bare positions, and the path service with its queue and callback. The timed
// functions work on a Scene, which joins a service and a graph with start and end points already
// shown to be connected, so each search has a route to find. TheScene builds the synthetic one on
// first use; main loads those of the maps before any benchmark runs and gives up if one is faulty.
// Timed loops walk the pair list in turn and start over at its end.
constexpr float kLotSize = 100.0f;
constexpr int kObstacles = 50;
constexpr int kPairs = 256;

// The graph cars ask for (content/nav/agents.json) and the map elements they drive between.
constexpr const char* kCarGraph = "car";
// Compared for an exact match with the template path of each map element.
constexpr const char* kRoadBlock = "map/road_block";
constexpr const char* kParkingSpot = "map/parking_spot";

BakeInput Lot() {
    BakeInput input;
    input.AddQuad({0, 0, 0}, {kLotSize, 0, 0}, {kLotSize, 0, kLotSize}, {0, 0, kLotSize});
    // A fixed seed gives the same lot on every run. The order of the four draws per box is part of
    // that: changing it changes the lot and makes older figures incomparable.
    random::Generator rng(42);
    for (int i = 0; i < kObstacles; ++i) {
        // The corner is at most 90 and a side at most 5, so boxes end by 95 and a 5 m strip along
        // the edges stays clear. Boxes may overlap one another.
        const float x = rng.Range(5.0f, kLotSize - 10.0f);
        const float z = rng.Range(5.0f, kLotSize - 10.0f);
        const float w = rng.Range(1.0f, 5.0f);
        const float d = rng.Range(1.0f, 5.0f);
        // Lowest corner, then highest corner; the boxes stand on the ground quad and are 2 high.
        input.obstacles.push_back({{x, 0, z}, {x + w, 2, z + d}});
    }
    return input;
}

// Sets only the name and the radius; everything else keeps the defaults of BakeSettings.
BakeSettings Walker() {
    BakeSettings s;
    s.name = "walker";
    s.agent.radius = 0.5f;
    return s;
}

// Requesters are constructed on the service inside, so a Scene has to stay at one address while
// they exist. It is therefore held by pointer everywhere.
struct Scene {
    PathService service;
    GraphId graph;
    std::string graphName;                               // what requesters ask for; empty: any
    std::vector<std::pair<glm::vec3, glm::vec3>> pairs;  // mutually reachable
    int polygons = 0;
};

// Built once, by the first benchmark that asks, and kept until the process ends. Callers fetch it
// before their timed loop, so the bake and the search for pairs are not measured.
Scene& TheScene() {
    static Scene* scene = [] {
        log::SetConsoleEnabled(false);
        auto* s = new Scene;
        const BakeResult baked = BakeNavMesh(Lot(), Walker());
        if (!baked.Ok()) std::abort();
        std::vector<GraphId> ids;
        if (!s->service.AddGraphs(baked.bytes, "bench", ids).Ok()) std::abort();
        s->graph = ids.front();
        s->polygons = baked.graphs.front().polygonCount;
        random::Generator rng(7);
        PathRequester requester(s->service);
        bool ok = false;
        // Reports through ok, which is read right after Update; the loop below counts on the
        // callback having run by then.
        requester.SetCallback([&](Path& p) { ok = !p.Error(); });
        // Draws until 256 pairs have passed, so failed tries cost time but do not shorten the
        // list. It would not end on a lot where nothing is connected.
        while (static_cast<int>(s->pairs.size()) < kPairs) {
            const auto a =
                s->service.NearestPoint({rng.Range(0.0f, kLotSize), 0, rng.Range(0.0f, kLotSize)});
            const auto b =
                s->service.NearestPoint({rng.Range(0.0f, kLotSize), 0, rng.Range(0.0f, kLotSize)});
            // A random point can have no mesh near enough, for instance inside an obstacle, and
            // then the pair is drawn again.
            if (!a || !b) continue;
            requester.StartPath(*a, *b);
            s->service.Update();
            // Stores the points as moved onto the mesh, not the random ones.
            if (ok) s->pairs.emplace_back(*a, *b);
        }
        return s;
    }();
    return *scene;
}

std::string Show(glm::vec3 p) {
    return fmt::format("({}, {}, {})", p.x, p.y, p.z);
}

// One scene per shipped map, or the first fault found, naming the file or map and what is wrong.
struct ShippedScenes {
    // Held by pointer so that a scene stays put when the vector grows; main captures raw pointers
    // to them.
    std::vector<std::pair<std::string, std::unique_ptr<Scene>>> maps;  // by map id
    // Empty means that every map loaded. The maps already gathered before a fault are of no use to
    // main, which exits.
    std::string error;
};

// Stops at the first fault. For each map it loads the graphs, picks the cars' one, collects the
// road blocks and parking spots, and proves a route for every combination before the scene is
// handed over.
ShippedScenes LoadShippedMaps() {
    ShippedScenes out;
    const Content::LoadResult loaded =
        Content::ContentLoader::LoadDirectory(LOTMERGE_SOURCE_DIR "/content");
    if (!loaded.Ok()) {
        for (const std::string& line : loaded.Report.Lines())
            out.error += line + "\n";
        return out;
    }
    for (const auto& map : loaded.Records->MapRecords()) {
        const std::string& id = map->StringId();
        // Names the origin of the graph in messages: the asset's path, or the map's id when there
        // is none.
        const std::string source = map->GraphAsset().Path.empty() ? id : map->GraphAsset().Path;
        auto scene = std::make_unique<Scene>();
        scene->graphName = kCarGraph;
        std::vector<GraphId> ids;
        if (map->Graph().empty()) {
            out.error = fmt::format("map {}: no navigation graph", id);
            return out;
        }
        if (const GraphLoadResult added = scene->service.AddGraphs(map->Graph(), source, ids);
            !added.Ok()) {
            out.error = added.error;
            return out;
        }
        const NavGraph* car = nullptr;
        for (GraphId g : ids)
            if (const NavGraph* graph = scene->service.FindGraph(g); graph->Name() == kCarGraph)
                car = graph;
        if (car == nullptr) {
            out.error = fmt::format("{}: no graph named '{}'", source, kCarGraph);
            return out;
        }
        // The id is kept and the pointer is not; the timed functions look the graph up again.
        scene->graph = car->Id();
        scene->polygons = car->PolygonCount();

        std::vector<const Levels::MapElementData*> blocks, spots;
        for (const Levels::MapElementData& e : map->Elements()) {
            if (e.Template.Path == kRoadBlock) blocks.push_back(&e);
            if (e.Template.Path == kParkingSpot) spots.push_back(&e);
        }
        // Without this check a scene could end up with no pairs, and the timed loops take an index
        // modulo the number of pairs.
        if (blocks.empty() || spots.empty()) {
            out.error = fmt::format("map {}: {} road blocks and {} parking spots, need one of each",
                                    id, blocks.size(), spots.size());
            return out;
        }
        PathRequester requester(scene->service);
        // A map may hold several graphs; the name keeps these trial requests on the one being
        // timed.
        requester.SetGraphName(kCarGraph);
        std::string failure;
        // Cleared again on success, so the text read after Update belongs to the latest request.
        requester.SetCallback([&](Path& p) { failure = p.Error() ? p.ErrorMessage() : ""; });
        // Every block goes with every spot, so 2 blocks and 30 spots would give 60 pairs.
        for (const Levels::MapElementData* block : blocks) {
            for (const Levels::MapElementData* spot : spots) {
                requester.StartPath(block->Position, spot->Position);
                scene->service.Update();
                if (!failure.empty()) {
                    out.error = fmt::format("map {}: no car path from '{}' {} to '{}' {}: {}", id,
                                            block->Name, Show(block->Position), spot->Name,
                                            Show(spot->Position), failure);
                    return out;
                }
                // Stores the positions as the map has them, not moved onto the mesh, so the
                // nearest-polygon lookups have real work to do.
                scene->pairs.emplace_back(block->Position, spot->Position);
            }
        }
        out.maps.emplace_back(id, std::move(scene));
    }
    if (out.maps.empty()) out.error = "content: no maps";
    return out;
}

// The nearest polygons are found before the loop, which leaves the corridor search and the corner
// search as the timed work.
void DetourFindPathAndStraightPath(benchmark::State& state, const Scene& scene) {
    const NavGraph& graph = *scene.service.FindGraph(scene.graph);
    const dtNavMeshQuery& query = graph.DetourQuery();
    const glm::vec3 ext = scene.service.Settings().searchExtents;
    // Plain float arrays, because that is what Detour's calls take.
    struct Refs {
        dtPolyRef a, b;
        float pa[3], pb[3];
    };
    std::vector<Refs> refs;
    for (const auto& [a, b] : scene.pairs) {
        glm::vec3 pa, pb;
        Refs r{};
        graph.FindNearest(a, ext, r.a, pa);
        graph.FindNearest(b, ext, r.b, pb);
        for (int k = 0; k < 3; ++k) {
            r.pa[k] = pa[k];
            r.pb[k] = pb[k];
        }
        refs.push_back(r);
    }
    // Room for 512 polygons here and 256 corners of three floats below. The limits passed to the
    // two searches must not exceed these sizes.
    std::vector<dtPolyRef> polys(512);
    std::vector<float> corners(3 * 256);
    std::size_t i = 0;
    for (auto _ : state) {
        const Refs& r = refs[i++ % refs.size()];
        int n = 0, m = 0;
        // Fills polys and sets n, which the next call reads as the corridor to pull straight.
        query.findPath(r.a, r.b, r.pa, r.pb, &graph.Filter(), polys.data(), &n, 512);
        // The two null arguments leave out the corner flags and polygon references, which nothing
        // here uses.
        query.findStraightPath(r.pa, r.pb, polys.data(), n, corners.data(), nullptr, nullptr, &m,
                               256);
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["polygons"] = scene.polygons;
    state.counters["pairs"] = static_cast<double>(scene.pairs.size());
}

// What a request costs Detour when the start and end are positions, not polygons.
void DetourWithNearestPolygons(benchmark::State& state, const Scene& scene) {
    const NavGraph& graph = *scene.service.FindGraph(scene.graph);
    const dtNavMeshQuery& query = graph.DetourQuery();
    const glm::vec3 e = scene.service.Settings().searchExtents;
    const float ext[3] = {e.x, e.y, e.z};
    std::vector<dtPolyRef> polys(512);
    std::vector<float> corners(3 * 256);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = scene.pairs[i++ % scene.pairs.size()];
        const float ca[3] = {a.x, a.y, a.z}, cb[3] = {b.x, b.y, b.z};
        // Zero is Detour's value for no polygon.
        dtPolyRef ra = 0, rb = 0;
        float pa[3], pb[3];
        // Besides the polygon this yields the point on it, and the searches below start from that
        // point and not from the raw position.
        query.findNearestPoly(ca, ext, &graph.Filter(), &ra, pa);
        query.findNearestPoly(cb, ext, &graph.Filter(), &rb, pb);
        int n = 0, m = 0;
        query.findPath(ra, rb, pa, pb, &graph.Filter(), polys.data(), &n, 512);
        query.findStraightPath(pa, pb, polys.data(), n, corners.data(), nullptr, nullptr, &m, 256);
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
}

// One requester, one request per Update, as a single moving object sees it.
void PathServiceRequest(benchmark::State& state, Scene& scene) {
    PathRequester requester(scene.service);
    requester.SetGraphName(scene.graphName);
    std::size_t corners = 0;
    // Reading the waypoint count in the callback makes use of the result and feeds the average
    // reported at the end.
    requester.SetCallback([&](Path& p) { corners += p.Waypoints().size(); });
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = scene.pairs[i++ % scene.pairs.size()];
        requester.StartPath(a, b);
        // Delivers the request just queued, so one pass is one finished path.
        scene.service.Update();
    }
    benchmark::DoNotOptimize(corners);
    state.SetItemsProcessed(state.iterations());
    // Guards the division when no pass has run.
    if (state.iterations() > 0)
        state.counters["corners"] =
            static_cast<double>(corners) / static_cast<double>(state.iterations());
}

void BM_DetourFindPathAndStraightPath(benchmark::State& state) {
    DetourFindPathAndStraightPath(state, TheScene());
}
BENCHMARK(BM_DetourFindPathAndStraightPath);

void BM_DetourWithNearestPolygons(benchmark::State& state) {
    DetourWithNearestPolygons(state, TheScene());
}
BENCHMARK(BM_DetourWithNearestPolygons);

void BM_PathServiceRequest(benchmark::State& state) {
    PathServiceRequest(state, TheScene());
}
BENCHMARK(BM_PathServiceRequest);

// A frame's worth of requests from 64 objects, delivered by one Update.
void BM_PathServiceFrameOf64(benchmark::State& state) {
    Scene& scene = TheScene();
    std::vector<std::unique_ptr<PathRequester>> requesters;
    std::size_t corners = 0;
    for (int k = 0; k < 64; ++k) {
        requesters.push_back(std::make_unique<PathRequester>(scene.service));
        requesters.back()->SetCallback([&](Path& p) { corners += p.Waypoints().size(); });
    }
    // Runs on across frames: with 256 pairs and 64 requests a frame, the fifth frame starts again
    // at the first pair.
    std::size_t i = 0;
    for (auto _ : state) {
        for (auto& r : requesters) {
            const auto& [a, b] = scene.pairs[i++ % scene.pairs.size()];
            r->StartPath(a, b);
        }
        scene.service.Update();
    }
    benchmark::DoNotOptimize(corners);
    // Counted per request, not per frame, so the rate compares with the single-requester
    // benchmark.
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PathServiceFrameOf64);

void BM_BakeLot(benchmark::State& state) {
    log::SetConsoleEnabled(false);
    const BakeInput input = Lot();
    const BakeSettings settings = Walker();
    for (auto _ : state) {
        // Declared inside the loop, so releasing the result is part of the measured time.
        BakeResult baked = BakeNavMesh(input, settings);
        benchmark::DoNotOptimize(baked.bytes.data());
    }
}
BENCHMARK(BM_BakeLot)->Unit(benchmark::kMillisecond);

}  // namespace

// The shipped maps are only known once the content is read, so their benchmarks are
// registered here, one of each kind per map, named after the map's id.
int main(int argc, char** argv) {
    // Takes its own flags out of argv, so whatever is left for the next line is unknown and ends
    // the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    log::SetConsoleEnabled(false);
    // Kept to the end of the run; the benchmarks hold references into it.
    static ShippedScenes shipped = LoadShippedMaps();
    if (!shipped.error.empty()) {
        std::fprintf(stderr, "bench_nav: the shipped maps cannot be benchmarked:\n%s\n",
                     shipped.error.c_str());
        return 1;
    }
    for (auto& [id, scene] : shipped.maps) {
        // The lambdas copy this pointer. Capturing the loop's own scene by reference would leave
        // them with a name that is gone when they run.
        Scene* s = scene.get();
        benchmark::RegisterBenchmark(
            ("BM_ShippedDetourFindPathAndStraightPath/" + id).c_str(),
            [s](benchmark::State& st) { DetourFindPathAndStraightPath(st, *s); });
        benchmark::RegisterBenchmark(
            ("BM_ShippedDetourWithNearestPolygons/" + id).c_str(),
            [s](benchmark::State& st) { DetourWithNearestPolygons(st, *s); });
        benchmark::RegisterBenchmark(("BM_ShippedPathServiceRequest/" + id).c_str(),
                                     [s](benchmark::State& st) { PathServiceRequest(st, *s); });
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
