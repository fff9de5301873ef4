/*
 * Exercises path requests end to end: graphs baked from the L-shaped lot are loaded into a
 * PathService, requesters queue searches, and Update runs them and calls back. The fixture loads
 * the one-graph bake before each test, and its helpers copy each delivered Path into a Seen.
 * StartPath delivers nothing by itself, so a test has to call Update before it looks at results.
 * Tests that need other settings, two graphs or a service that dies early build their own
 * PathService, while the baked bytes are shared by the whole binary.
 */
#include "platform/nav/PathService.h"

#include "platform/log/Log.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/NavTestMaps.h"
#include "platform/nav/Path.h"
#include "platform/nav/PathRequester.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace lotmerge::nav {
namespace {

using testing::BakedLLot;
using testing::kKiosk;

// What a callback saw, copied out so the result may go back to its pool.
struct Seen {
    bool error = false;
    std::string message;
    std::vector<glm::vec3> waypoints;
    // The end as it was asked for, which tells results of different requests apart. The last
    // waypoint can differ from it, because ends are snapped to the mesh.
    glm::vec3 requestedEnd{0.0f};
    GraphId graph;
    // Taken inside the callback, so it names the thread that ran the callback, not the one that
    // asserts.
    std::thread::id thread;
};

// Requesters made in a test body are locals, so they are gone before the fixture destroys
// _service.
class PathServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This silences the console only; CaptureSink still receives the messages that tests look
        // for.
        log::SetConsoleEnabled(false);
        Load(_service);
    }

    // Returns the ids in bake order, so with two graphs ids[0] is "walker" and ids[1] is "car". A
    // failed load is reported with EXPECT because ASSERT cannot be used in a function that returns
    // a value; the caller carries on and may get an empty vector.
    std::vector<GraphId> Load(PathService& service, bool twoGraphs = false) {
        std::vector<GraphId> ids;
        const GraphLoadResult loaded = service.AddGraphs(BakedLLot(twoGraphs).bytes, "l_lot", ids);
        EXPECT_TRUE(loaded.Ok()) << loaded.error;
        return ids;
    }

    // A requester whose results land in seen, in arrival order.
    std::unique_ptr<PathRequester> Requester(std::vector<Seen>& seen,
                                             PathService* service = nullptr) {
        // The callback keeps a reference to seen, so the caller must declare that vector before
        // the requester and keep it alive at least as long.
        auto requester = std::make_unique<PathRequester>(service ? *service : _service);
        requester->SetCallback([&seen](Path& path) {
            seen.push_back({path.Error(), path.ErrorMessage(), path.Waypoints(),
                            path.RequestedEnd(), path.Graph(), std::this_thread::get_id()});
        });
        return requester;
    }

    // Runs one request through one Update on the fixture's service. The requester dies on return,
    // so nothing stays queued for the next call.
    Seen PathBetween(glm::vec3 from, glm::vec3 to) {
        std::vector<Seen> seen;
        auto requester = Requester(seen);
        requester->StartPath(from, to);
        _service.Update();
        EXPECT_EQ(seen.size(), 1u);
        // A default Seen has error false and no waypoints, so it is the count check above that
        // reports a missing result.
        return seen.empty() ? Seen{} : seen.front();
    }

    PathService _service;
};

// True when the segment a-b passes through the box's footprint shrunk by margin (x/z plane).
bool CrossesFootprint(glm::vec3 a, glm::vec3 b, const Box& box, float margin) {
    // Tests 201 evenly spaced points, both ends included: a 6 m segment is looked at every 3 cm.
    // The comparisons are strict, so running exactly along the footprint's edge does not count as
    // crossing.
    for (int i = 0; i <= 200; ++i) {
        const float t = static_cast<float>(i) / 200.0f;
        const float x = a.x + (b.x - a.x) * t;
        const float z = a.z + (b.z - a.z) * t;
        if (x > box.min.x + margin && x < box.max.x - margin && z > box.min.z + margin &&
            z < box.max.z - margin) {
            return true;
        }
    }
    return false;
}

// Starting at index 1 makes an empty list or a single point give 0, with no size() - 1 to wrap
// around.
float Length(const std::vector<glm::vec3>& points) {
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 d = points[i] - points[i - 1];
        length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    return length;
}

// The straight line at z = 5 would run through the middle of the kiosk (x 14 to 16, z 2 to 8), so
// only a detour can pass.
TEST_F(PathServiceTest, PathGoesAroundTheKioskKeepingTheAgentRadius) {
    const Seen path = PathBetween({12, 0, 5}, {18, 0, 5});
    ASSERT_FALSE(path.error) << path.message;
    // Start, end and at least one turn between them.
    ASSERT_GE(path.waypoints.size(), 3u);
    EXPECT_NEAR(path.waypoints.front().x, 12.0f, 0.1f);
    EXPECT_NEAR(path.waypoints.back().x, 18.0f, 0.1f);
    EXPECT_NEAR(path.waypoints.back().z, 5.0f, 0.1f);
    // The mesh keeps 0.5 m from the kiosk; allow for the 0.2 m voxels.
    const Box inflated{kKiosk.min - glm::vec3(0.3f), kKiosk.max + glm::vec3(0.3f)};
    for (std::size_t i = 1; i < path.waypoints.size(); ++i) {
        EXPECT_FALSE(CrossesFootprint(path.waypoints[i - 1], path.waypoints[i], inflated, 0.0f))
            << "segment " << i;
    }
    // The straight distance is 6 m. Rounding the kiosk at about z = 8.5 takes roughly 3.8 + 3 +
    // 3.8 = 10.6 m, so 8 m separates the two without fixing the exact route.
    EXPECT_GT(Length(path.waypoints), 6.0f + 2.0f);
}

// The straight line between these points has its middle at (15, 15), which is outside both arms of
// the L.
TEST_F(PathServiceTest, PathRoundTheInnerCornerStaysOnTheLot) {
    const Seen path = PathBetween({25, 0, 5}, {5, 0, 25});
    ASSERT_FALSE(path.error) << path.message;
    ASSERT_GE(path.waypoints.size(), 3u);  // it must turn at the inner corner (10, 10)
    for (std::size_t i = 1; i < path.waypoints.size(); ++i) {
        const glm::vec3 a = path.waypoints[i - 1], b = path.waypoints[i];
        // Checking only the corners would not be enough: two waypoints on the lot can be joined by
        // a segment that cuts across the outside of the inner corner.
        for (int k = 0; k <= 50; ++k) {
            const float t = static_cast<float>(k) / 50.0f;
            EXPECT_TRUE(testing::InsideL(a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t))
                << "segment " << i << " leaves the lot";
        }
    }
}

TEST_F(PathServiceTest, FailedRequestsCarryTheErrorFlagAndTheReason) {
    struct Case {
        const char* what;
        glm::vec3 from, to;
        const char* reason;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row pairs a request with a fragment of the expected message, so a request failing for
    // the wrong reason fails the test too. The island has a mesh of its own, so it fails on
    // reachability and not on distance. 3e7 is a finite float, yet it must be refused with the
    // same reason as NaN.
    const Case cases[] = {
        {"island", {5, 0, 5}, {55, 0, 55}, "cannot be reached"},
        {"far destination", {5, 0, 5}, {200, 0, 200}, "farther than"},
        {"far start", {200, 0, 200}, {5, 0, 5}, "from every navigation mesh"},
        {"high above the kiosk", {5, 0, 5}, {15, 10, 5}, "farther than"},
        {"not a number", {nan, 0, 5}, {5, 0, 5}, "not a finite position"},
        {"huge", {5, 0, 5}, {3e7f, 0, 5}, "not a finite position"},
    };
    for (const Case& c : cases) {
        const Seen path = PathBetween(c.from, c.to);
        // EXPECT instead of ASSERT lets the remaining rows run, and c.what names the row that
        // broke.
        EXPECT_TRUE(path.error) << c.what;
        EXPECT_TRUE(path.waypoints.empty()) << c.what;
        EXPECT_NE(path.message.find(c.reason), std::string::npos) << c.what << ": " << path.message;
    }
}

TEST_F(PathServiceTest, StartOffTheMeshIsSnappedToTheNearestMeshPoint) {
    const glm::vec3 start{-1.5f, 0.0f, 5.0f};
    const auto nearest = _service.NearestPoint(start);
    // Guards the dereferences below, since NearestPoint returns an empty optional when no mesh is
    // in reach.
    ASSERT_TRUE(nearest.has_value());
    // The lot's edge at x = 0 is eroded by the 0.5 m radius (rounded up to whole 0.2 m cells).
    EXPECT_GT(nearest->x, 0.3f);
    // A 0.5 m radius is 2.5 cells of 0.2 m, rounded up to 3, which puts the mesh edge near x =
    // 0.6, inside the range of 0.3 to 1.0.
    EXPECT_LT(nearest->x, 1.0f);
    EXPECT_NEAR(nearest->z, 5.0f, 0.2f);

    const Seen path = PathBetween(start, {5, 0, 5});
    ASSERT_FALSE(path.error) << path.message;
    ASSERT_GE(path.waypoints.size(), 2u);
    // The tolerance is 1 mm because the path must start at the very point NearestPoint reports,
    // not merely close to it.
    EXPECT_NEAR(path.waypoints.front().x, nearest->x, 1e-3f);
    EXPECT_NEAR(path.waypoints.front().z, nearest->z, 1e-3f);

    // Ten metres off the lot is out of reach, whereas the 1.5 m above was not.
    EXPECT_FALSE(_service.NearestPoint({-10, 0, 5}).has_value());

    // A destination inside the kiosk ends at the mesh beside it.
    const Seen into = PathBetween({5, 0, 5}, {15, 0, 5});
    ASSERT_FALSE(into.error) << into.message;
    const glm::vec3 end = into.waypoints.back();
    // The kiosk's face is at x = 14, so the path should stop near 13.4, between the 13 and 14
    // checked here.
    EXPECT_LT(end.x, kKiosk.min.x);
    EXPECT_GT(end.x, kKiosk.min.x - 1.0f);
}

// The nearest point is first looked for in a small box; it must always be the answer that one
// search in the whole box gives, on the mesh, beside it, inside the kiosk, above and below.
TEST_F(PathServiceTest, NearestPointIsWhatOneSearchInTheWholeBoxFinds) {
    const std::vector<GraphId> ids = _service.Graphs();
    ASSERT_FALSE(ids.empty());
    // The reference stays good for the whole test because no graph is removed.
    const NavGraph& graph = *_service.FindGraph(ids.front());
    // Half sizes, as Detour takes them: the box reaches 3 m from the point in each direction.
    const glm::vec3 extents{3.0f, 3.0f, 3.0f};
    int onMesh = 0;
    for (float y : {-1.0f, 0.0f, 0.25f, 0.55f, 0.7f, 1.2f, 2.5f}) {
        // The grid runs 2 m past the L on its outer sides. Steps of 0.37 and 0.41 are not
        // multiples of the 0.2 m voxels, so the points fall at varying places within the cells.
        for (float x = -2.0f; x <= 32.0f; x += 0.37f) {
            for (float z = -2.0f; z <= 32.0f; z += 0.41f) {
                const glm::vec3 p{x, y, z};
                dtPolyRef ref = 0;
                glm::vec3 point{0.0f};
                const bool found = graph.FindNearest(p, extents, ref, point);

                const float center[3] = {p.x, p.y, p.z};
                const float half[3] = {extents.x, extents.y, extents.z};
                dtPolyRef wideRef = 0;
                float wide[3] = {p.x, p.y, p.z};
                // The reference answer: a single Detour search over the full box with the graph's
                // own filter. wideRef stays 0 when no polygon is found.
                graph.DetourQuery().findNearestPoly(center, half, &graph.Filter(), &wideRef, wide);
                ASSERT_EQ(found, wideRef != 0) << x << ", " << y << ", " << z;
                if (!found) continue;
                ASSERT_EQ(ref, wideRef) << x << ", " << y << ", " << z;
                // Exact equality is intended. Both ways must end on the same polygon and produce
                // the same floats.
                ASSERT_EQ(point, glm::vec3(wide[0], wide[1], wide[2]))
                    << x << ", " << y << ", " << z;
                if (glm::length(point - p) < 0.5f) ++onMesh;
            }
        }
    }
    EXPECT_GT(onMesh, 1000);  // the shortcut was taken, not only the wide search
}

TEST_F(PathServiceTest, CallbackRunsOnlyInsideUpdateOnTheMainThread) {
    std::vector<Seen> seen;
    auto requester = Requester(seen);
    requester->StartPath({2, 0, 2}, {25, 0, 8});
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(requester->IsPending());

    // The sink has to exist before the thread starts, or the error logged there would be missed.
    log::CaptureSink sink;
    std::thread other([this] { _service.Update(); });
    // Joining first makes it safe to read seen and the sink from this thread.
    other.join();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(sink.Contains(log::Level::Error, "off the main thread"));

    // The refused call must have left the request queued, since it is delivered here without being
    // asked again.
    _service.Update();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].thread, std::this_thread::get_id());
    EXPECT_FALSE(requester->IsPending());
    // One more Update shows that a request is answered once.
    _service.Update();
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PathServiceTest, UpdateRunsABoundedNumberOfSearchesInRequestOrder) {
    PathServiceSettings settings;
    settings.maxPathsPerUpdate = 2;
    PathService service(settings);
    Load(service);
    std::vector<Seen> seen;
    std::vector<std::unique_ptr<PathRequester>> requesters;
    for (int i = 0; i < 5; ++i) {
        requesters.push_back(Requester(seen, &service));
        // The x of each destination encodes the order of asking, 20 for the first up to 24 for the
        // last.
        requesters.back()->StartPath({2, 0, 2}, {20.0f + static_cast<float>(i), 0, 5});
    }
    // Asking again keeps the first requester's place and replaces its destination.
    requesters[0]->StartPath({2, 0, 2}, {5, 0, 25});
    EXPECT_EQ(service.PendingCount(), 5u);

    // Five requests at two per Update arrive as 2, 2 and 1; the fourth Update has nothing left to
    // do.
    const std::size_t expected[] = {2, 4, 5, 5};
    for (std::size_t delivered : expected) {
        service.Update();
        EXPECT_EQ(seen.size(), delivered);
    }
    ASSERT_EQ(seen.size(), 5u);
    // The replaced destination comes out first, so asking again neither moved the requester to the
    // back nor added a sixth request.
    EXPECT_EQ(seen[0].requestedEnd, glm::vec3(5, 0, 25));
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(seen[static_cast<std::size_t>(i)].requestedEnd.x, 20.0f + static_cast<float>(i));
    }
}

TEST_F(PathServiceTest, RequestMadeInsideACallbackWaitsForTheNextUpdate) {
    PathRequester requester(_service);
    int calls = 0;
    requester.SetCallback([&](Path&) {
        // Only the first call asks again, which ends the chain at two callbacks.
        if (++calls == 1) requester.StartPath({2, 0, 2}, {5, 0, 5});
    });
    requester.StartPath({2, 0, 2}, {20, 0, 5});
    _service.Update();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(requester.IsPending());
    _service.Update();
    EXPECT_EQ(calls, 2);
}

TEST_F(PathServiceTest, RemovingGraphsFailsWaitingRequestsAtTheNextUpdate) {
    std::vector<Seen> seen;
    auto waiting = Requester(seen);
    auto renewed = Requester(seen);
    waiting->StartPath({2, 0, 2}, {20, 0, 5});
    renewed->StartPath({2, 0, 2}, {20, 0, 5});

    _service.RemoveAllGraphs();
    // Removal does not call back on the spot; the failure waits for Update like any other result.
    EXPECT_TRUE(seen.empty());
    std::vector<GraphId> ids = Load(_service);
    // Asked again after the new graphs arrived: searched on them.
    renewed->StartPath({2, 0, 2}, {22, 0, 5});
    // Both requesters asked before the removal, but only waiting still holds that old request. It
    // fails, while renewed is searched on the new graph.
    _service.Update();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].error);
    EXPECT_NE(seen[0].message.find("removed"), std::string::npos) << seen[0].message;
    EXPECT_FALSE(seen[1].error) << seen[1].message;
    EXPECT_EQ(seen[1].graph, ids.front());

    // Requests asked while no graph is loaded fail with their own reason.
    EXPECT_TRUE(_service.RemoveGraph(ids.front()));
    EXPECT_FALSE(_service.RemoveGraph(ids.front()));
    waiting->StartPath({2, 0, 2}, {20, 0, 5});
    _service.Update();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[2].message.find("no navigation graph is loaded"), std::string::npos);
}

TEST_F(PathServiceTest, CancelledOrDestroyedRequestersAreNotCalledBack) {
    std::vector<Seen> seen;
    auto cancelled = Requester(seen);
    auto destroyed = Requester(seen);
    auto kept = Requester(seen);
    cancelled->StartPath({2, 0, 2}, {20, 0, 5});
    destroyed->StartPath({2, 0, 2}, {21, 0, 5});
    kept->StartPath({2, 0, 2}, {22, 0, 5});
    cancelled->Cancel();
    destroyed.reset();
    // Cancelling and destroying take requests out of the queue at once, not when Update reaches
    // them.
    EXPECT_EQ(_service.PendingCount(), 1u);
    _service.Update();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].requestedEnd.x, 22.0f);
}

TEST_F(PathServiceTest, RequesterMayDestroyItselfInItsCallback) {
    auto requester = std::make_unique<PathRequester>(_service);
    auto other = std::make_unique<PathRequester>(_service);
    bool otherCalled = false;
    // This destroys the requester while its own callback is still running, so Update must not
    // touch that requester afterwards. The second one, queued behind it, shows that the round
    // carries on.
    requester->SetCallback([&](Path&) { requester.reset(); });
    other->SetCallback([&](Path&) { otherCalled = true; });
    requester->StartPath({2, 0, 2}, {20, 0, 5});
    other->StartPath({2, 0, 2}, {20, 0, 5});
    _service.Update();
    EXPECT_EQ(requester, nullptr);
    EXPECT_TRUE(otherCalled);
}

TEST_F(PathServiceTest, RequesterOutlivingItsServiceDoesNothing) {
    auto service = std::make_unique<PathService>();
    PathRequester requester(*service);
    requester.StartPath({2, 0, 2}, {20, 0, 5});
    // The service goes while a request is still queued. From here on StartPath may only log a
    // warning and must leave nothing pending.
    service.reset();
    log::CaptureSink sink;
    requester.StartPath({2, 0, 2}, {20, 0, 5});
    EXPECT_FALSE(requester.IsPending());
    EXPECT_TRUE(sink.Contains(log::Level::Warning, "destroyed"));
}

TEST_F(PathServiceTest, ClaimedResultSurvivesLaterResultsUntilReleased) {
    PathRequester requester(_service);
    // The address serves as the claim token, not the value; stranger below is also 0 and still
    // counts as someone else.
    const int owner = 0;
    Path* held = nullptr;
    std::vector<Path*> delivered;
    requester.SetCallback([&](Path& path) {
        delivered.push_back(&path);
        // Only the first result is claimed; later ones go back to the pool when the callback
        // returns.
        if (held == nullptr) {
            path.Claim(&owner);
            held = &path;
        }
    });
    requester.StartPath({2, 0, 2}, {25, 0, 8});
    _service.Update();
    ASSERT_NE(held, nullptr);
    // A copy, so that a later search overwriting the held path would show up as a difference.
    const std::vector<glm::vec3> kept = held->Waypoints();
    ASSERT_FALSE(kept.empty());

    for (float x : {5.0f, 6.0f, 7.0f}) {
        requester.StartPath({2, 0, 2}, {x, 0, 25});
        _service.Update();
    }
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_EQ(held->Waypoints(), kept);
    EXPECT_EQ(held->RequestedEnd(), glm::vec3(25, 0, 8));
    // Unclaimed results were handed back and reused, the claimed one never.
    EXPECT_NE(delivered[1], held);
    EXPECT_EQ(delivered[2], delivered[1]);

    log::CaptureSink sink;
    const int stranger = 0;
    held->Release(&stranger);
    EXPECT_EQ(sink.CountAt(log::Level::Warning), 1u);
    EXPECT_TRUE(held->IsClaimedBy(&owner));
    held->Claim(&owner);
    EXPECT_EQ(held->ClaimCount(), 1u);
    held->Release(&owner);
    EXPECT_EQ(held->ClaimCount(), 0u);
    held->Release(&owner);
    // Three calls warn: the stranger's release, the owner's second claim, which leaves the count
    // at 1, and the owner's second release. The valid release in between adds no warning.
    EXPECT_EQ(sink.CountAt(log::Level::Warning), 3u);

    // Once released it is reused for the next result.
    requester.StartPath({2, 0, 2}, {25, 0, 8});
    _service.Update();
    EXPECT_EQ(delivered.back(), held);
}

TEST_F(PathServiceTest, GraphNameChoosesTheMeshOfThatAgent) {
    PathService service;
    const std::vector<GraphId> ids = Load(service, true);
    ASSERT_EQ(ids.size(), 2u);
    ASSERT_EQ(service.FindGraph(ids[1])->Name(), "car");
    EXPECT_FLOAT_EQ(service.FindGraph(ids[1])->Agent().radius, 1.0f);

    std::vector<Seen> seen;
    auto walker = Requester(seen, &service);
    walker->SetGraphName("walker");
    walker->StartPath({12, 0, 5}, {18, 0, 5});
    auto car = Requester(seen, &service);
    car->SetGraphName("car");
    car->StartPath({12, 0, 5}, {18, 0, 5});
    auto boat = Requester(seen, &service);
    boat->SetGraphName("boat");
    boat->StartPath({12, 0, 5}, {18, 0, 5});
    service.Update();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].error) << seen[0].message;
    EXPECT_EQ(seen[0].graph, ids[0]);
    // The 2 m gaps beside the kiosk let a 0.5 m walker through but not a 1 m car.
    EXPECT_TRUE(seen[1].error);
    // The graph is filled in on a failed path too, which shows that the car's mesh was the one
    // searched.
    EXPECT_EQ(seen[1].graph, ids[1]);
    EXPECT_NE(seen[1].message.find("cannot be reached"), std::string::npos) << seen[1].message;
    EXPECT_TRUE(seen[2].error);
    EXPECT_NE(seen[2].message.find("no navigation graph is named 'boat'"), std::string::npos);

    // The car mesh keeps twice the distance from the lot's edge.
    const auto walkerPoint = service.NearestPoint({-1, 0, 5}, "walker");
    const auto carPoint = service.NearestPoint({-1, 0, 5}, "car");
    ASSERT_TRUE(walkerPoint && carPoint);
    // With 0.2 m cells the walker's mesh starts near x = 0.6 and the car's near 1.0, a difference
    // of about 0.4.
    EXPECT_GT(carPoint->x, walkerPoint->x + 0.3f);
}

TEST_F(PathServiceTest, AddGraphsAppendsIdsAndKeepsEarlierGraphs) {
    // The made-up id is there to show that AddGraphs appends to the vector and does not clear it:
    // 1 + 2 gives 3 entries.
    std::vector<GraphId> ids{GraphId{999}};
    ASSERT_TRUE(_service.AddGraphs(BakedLLot(true).bytes, "second", ids).Ok());
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], GraphId{999});
    // The fixture's one graph plus the two added here.
    EXPECT_EQ(_service.GraphCount(), 3u);
    const std::vector<GraphId> all = _service.Graphs();
    EXPECT_TRUE(std::find(all.begin(), all.end(), ids[1]) != all.end());
    EXPECT_NE(ids[1], all.front());
    // The hash read back from the loaded graph must match the one the bake reported.
    EXPECT_EQ(_service.FindGraph(ids[2])->GeometryHash(), BakedLLot(true).geometryHash);
}

}  // namespace
}  // namespace lotmerge::nav
