// Path queries per second on a 100 x 100 m lot with 50 box obstacles (agent radius 0.5 m,
// 0.2 m cells). Detour's own findPath + findStraightPath is the baseline; the path service adds
// the nearest-polygon lookups of start and end, the queue and the callback.

#include "platform/log/Log.h"
#include "platform/nav/NavBaker.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/Path.h"
#include "platform/nav/PathRequester.h"
#include "platform/nav/PathService.h"
#include "platform/random/Random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace lotmerge;
using namespace lotmerge::nav;

constexpr float kLotSize = 100.0f;
constexpr int kObstacles = 50;
constexpr int kPairs = 256;

BakeInput Lot() {
    BakeInput input;
    input.AddQuad({0, 0, 0}, {kLotSize, 0, 0}, {kLotSize, 0, kLotSize}, {0, 0, kLotSize});
    random::Generator rng(42);
    for (int i = 0; i < kObstacles; ++i) {
        const float x = rng.Range(5.0f, kLotSize - 10.0f);
        const float z = rng.Range(5.0f, kLotSize - 10.0f);
        const float w = rng.Range(1.0f, 5.0f);
        const float d = rng.Range(1.0f, 5.0f);
        input.obstacles.push_back({{x, 0, z}, {x + w, 2, z + d}});
    }
    return input;
}

BakeSettings Walker() {
    BakeSettings s;
    s.name = "walker";
    s.agent.radius = 0.5f;
    return s;
}

struct Scene {
    PathService service;
    GraphId graph;
    std::vector<std::pair<glm::vec3, glm::vec3>> pairs;  // snapped, mutually reachable
    int polygons = 0;
};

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
        requester.SetCallback([&](Path& p) { ok = !p.Error(); });
        while (static_cast<int>(s->pairs.size()) < kPairs) {
            const auto a =
                s->service.NearestPoint({rng.Range(0.0f, kLotSize), 0, rng.Range(0.0f, kLotSize)});
            const auto b =
                s->service.NearestPoint({rng.Range(0.0f, kLotSize), 0, rng.Range(0.0f, kLotSize)});
            if (!a || !b) continue;
            requester.StartPath(*a, *b);
            s->service.Update();
            if (ok) s->pairs.emplace_back(*a, *b);
        }
        return s;
    }();
    return *scene;
}

void BM_DetourFindPathAndStraightPath(benchmark::State& state) {
    Scene& scene = TheScene();
    const NavGraph& graph = *scene.service.FindGraph(scene.graph);
    const dtNavMeshQuery& query = graph.DetourQuery();
    const float ext[3] = {3, 3, 3};
    struct Refs {
        dtPolyRef a, b;
        float pa[3], pb[3];
    };
    std::vector<Refs> refs;
    for (const auto& [a, b] : scene.pairs) {
        Refs r{};
        const float ca[3] = {a.x, a.y, a.z}, cb[3] = {b.x, b.y, b.z};
        query.findNearestPoly(ca, ext, &graph.Filter(), &r.a, r.pa);
        query.findNearestPoly(cb, ext, &graph.Filter(), &r.b, r.pb);
        refs.push_back(r);
    }
    std::vector<dtPolyRef> polys(512);
    std::vector<float> corners(3 * 256);
    std::size_t i = 0;
    for (auto _ : state) {
        const Refs& r = refs[i++ % refs.size()];
        int n = 0, m = 0;
        query.findPath(r.a, r.b, r.pa, r.pb, &graph.Filter(), polys.data(), &n, 512);
        query.findStraightPath(r.pa, r.pb, polys.data(), n, corners.data(), nullptr, nullptr, &m,
                               256);
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["polygons"] = scene.polygons;
}
BENCHMARK(BM_DetourFindPathAndStraightPath);

// What a request costs Detour when the start and end are positions, not polygons.
void BM_DetourWithNearestPolygons(benchmark::State& state) {
    Scene& scene = TheScene();
    const NavGraph& graph = *scene.service.FindGraph(scene.graph);
    const dtNavMeshQuery& query = graph.DetourQuery();
    const float ext[3] = {3, 3, 3};
    std::vector<dtPolyRef> polys(512);
    std::vector<float> corners(3 * 256);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = scene.pairs[i++ % scene.pairs.size()];
        const float ca[3] = {a.x, a.y, a.z}, cb[3] = {b.x, b.y, b.z};
        dtPolyRef ra = 0, rb = 0;
        float pa[3], pb[3];
        query.findNearestPoly(ca, ext, &graph.Filter(), &ra, pa);
        query.findNearestPoly(cb, ext, &graph.Filter(), &rb, pb);
        int n = 0, m = 0;
        query.findPath(ra, rb, pa, pb, &graph.Filter(), polys.data(), &n, 512);
        query.findStraightPath(pa, pb, polys.data(), n, corners.data(), nullptr, nullptr, &m, 256);
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DetourWithNearestPolygons);

// One requester, one request per Update, as a single moving object sees it.
void BM_PathServiceRequest(benchmark::State& state) {
    Scene& scene = TheScene();
    PathRequester requester(scene.service);
    std::size_t corners = 0;
    requester.SetCallback([&](Path& p) { corners += p.Waypoints().size(); });
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = scene.pairs[i++ % scene.pairs.size()];
        requester.StartPath(a, b);
        scene.service.Update();
    }
    benchmark::DoNotOptimize(corners);
    state.SetItemsProcessed(state.iterations());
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
    std::size_t i = 0;
    for (auto _ : state) {
        for (auto& r : requesters) {
            const auto& [a, b] = scene.pairs[i++ % scene.pairs.size()];
            r->StartPath(a, b);
        }
        scene.service.Update();
    }
    benchmark::DoNotOptimize(corners);
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PathServiceFrameOf64);

void BM_BakeLot(benchmark::State& state) {
    log::SetConsoleEnabled(false);
    const BakeInput input = Lot();
    const BakeSettings settings = Walker();
    for (auto _ : state) {
        BakeResult baked = BakeNavMesh(input, settings);
        benchmark::DoNotOptimize(baked.bytes.data());
    }
}
BENCHMARK(BM_BakeLot)->Unit(benchmark::kMillisecond);

}  // namespace
