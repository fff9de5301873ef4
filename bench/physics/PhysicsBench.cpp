// Physics queries on maps of static boxes: our collision world, and Bullet's btCollisionWorld
// (btDbvtBroadphase) on the same scenes with the same query lists. Before timing, every query
// of our world is checked against brute force over all colliders, and Bullet's answers are
// compared with ours ("agree": the share of queries where both give the same answer within
// 0.02). Bullet's own tolerance accounts for the rest: it counts rays that pass up to about
// 0.01 outside a box as hits. A mismatch with brute force stops the benchmark with an error.
//
// Scenes: N boxes (half extents 0.25..1, turned about y) on a ground box, at the density of
// 1,000 boxes on 200 x 200, and a dense one of 10,000 boxes on 200 x 200. Queries, as the game
// makes them: a car's sphere sweep (radius 0.3, length 1), a pick sweep along a camera ray
// (radius 0.5, length 150), a ray 150 down, a merge overlap (radius 2).

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/CollisionWorld.h"

#if LOTMERGE_BENCH_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

using namespace lotmerge::physics;

// Times sweeps, rays, overlaps and moves in our collision world and, when LOTMERGE_BENCH_BULLET is
// set, the same work in Bullet. Query benchmarks take their scene from a cache keyed by box count
// and extent, and Bullet's world is built from that scene's boxes, so both sides face the same
// placements and query lists. Before the timed loop our answers are compared with an exhaustive
// search. Bullet's sweeps, closest rays and overlaps are compared with ours. The loop then steps
// through the queries in turn and adds up hits, which SetLabels turns into a rate and an average.
constexpr std::size_t kQueryCount = 1024;
constexpr float kGroundTop = 0.0f;

// The neutral description of a box from which both worlds are filled.
struct BoxPlacement {
    glm::vec3 center;
    glm::vec3 half;
    glm::quat rotation;
};

// Serves all four kinds of query. Overlaps have no direction and store zero there, so the unit
// length holds for sweeps and rays only.
struct Query {
    glm::vec3 origin;
    glm::vec3 direction;  // unit
};

struct Scene {
    std::vector<BoxPlacement> boxes;  // the ground is boxes[0]
    std::vector<Query> carSweeps, pickSweeps, raysDown, overlaps;
    CollisionWorld world;
    // In step with boxes: ids[i] is the collider made from boxes[i].
    std::vector<ColliderId> ids;
};

Scene* BuildScene(int count, float extent) {
    auto* s = new Scene;
    // The seed comes from the arguments, so a scene is the same on each run and the three in use
    // differ: 1000 and 200 give 31,200, 10000 and 632 give 310,632, 10000 and 200 give 310,200.
    std::mt19937 rng(static_cast<std::uint32_t>(count) * 31u + static_cast<std::uint32_t>(extent));
    std::uniform_real_distribution<float> coord(-0.5f * extent, 0.5f * extent);
    std::uniform_real_distribution<float> half(0.25f, 1.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    // The ground's centre lies half a unit below its top. It reaches 5 beyond the area on each
    // side; a box centred on the edge extends at most about 1.41, so no box hangs over.
    s->boxes.push_back({{0, kGroundTop - 0.5f, 0},
                        {0.5f * extent + 5, 0.5f, 0.5f * extent + 5},
                        glm::quat(1, 0, 0, 0)});
    for (int i = 0; i < count; ++i) {
        const glm::vec3 h(half(rng), half(rng), half(rng));
        // Raised by its own half height, the box stands on the ground, and turning about y does
        // not change that. Boxes may overlap one another.
        s->boxes.push_back({{coord(rng), kGroundTop + h.y, coord(rng)},
                            h,
                            glm::angleAxis(angle(rng), glm::vec3(0, 1, 0))});
    }
    for (std::size_t i = 0; i < s->boxes.size(); ++i) {
        const BoxPlacement& b = s->boxes[i];
        ColliderDesc d;
        d.shape = ColliderShape::Box(b.half);
        d.pose = Pose{b.center, b.rotation};
        // The ground is on a layer of its own, but the queries here pass no layer filter, so it
        // counts as a hit like any box.
        d.layer = i == 0 ? 1 : 0;
        d.user = UserHandle{i};
        s->ids.push_back(s->world.Create(d));
    }
    // As level loading does once the map is placed.
    s->world.OptimizeBroadPhase();
    for (std::size_t q = 0; q < kQueryCount; ++q) {
        const float a = angle(rng);
        const glm::vec3 flat(std::cos(a), 0, std::sin(a));
        // At height 0.5 with radius 0.3 the level sweep stays 0.2 above the ground, so only boxes
        // can be hit.
        s->carSweeps.push_back({{coord(rng), 0.5f, coord(rng)}, flat});
        // A camera 40 up looking down at 60 degrees onto a point of the map.
        const glm::vec3 target(coord(rng), 0, coord(rng));
        // 23 back and 40 up gives a slope of about 60 degrees and a distance of about 46 to the
        // target, so the sweep of 150 carries on well past the ground.
        const glm::vec3 eye = target - flat * 23.0f + glm::vec3(0, 40, 0);
        s->pickSweeps.push_back({eye, glm::normalize(target - eye)});
        // The tallest box ends at 2 and the ground lies under the whole area, so a ray of 150 from
        // height 100 meets at least the ground.
        s->raysDown.push_back({{coord(rng), 100.0f, coord(rng)}, {0, -1, 0}});
        // With radius 2 at height 0.5 the sphere reaches the ground, so each overlap has at least
        // that one hit.
        s->overlaps.push_back({{coord(rng), 0.5f, coord(rng)}, {0, 0, 0}});
    }
    return s;
}

// Builds a scene on first request and returns the same one afterwards, also when the library calls
// a benchmark again to settle its iteration count. The scenes live on the heap, so references to
// them stay good as the map grows.
Scene& GetScene(const benchmark::State& state) {
    static std::map<std::pair<int, int>, std::unique_ptr<Scene>> scenes;
    const int count = static_cast<int>(state.range(0));
    const int extent = static_cast<int>(state.range(1));
    auto& slot = scenes[{count, extent}];
    if (!slot) slot.reset(BuildScene(count, static_cast<float>(extent)));
    return *slot;
}

// --- brute force -----------------------------------------------------------------------

template <typename Hit>
bool Before(const Hit& a, const Hit& b) {
    // Nearest first, with ties settled by collider index. Without the second rule shapes at equal
    // distance, such as several touching the start, could come in any order and fail the
    // comparison in CheckCasts.
    return a.distance != b.distance ? a.distance < b.distance : a.collider.index < b.collider.index;
}

// Tests every collider directly, so there is no tree that could miss one. A radius of 0 makes the
// sweep a ray.
std::vector<RaycastHit> BruteCast(const Scene& s, const Query& q, float radius, float length,
                                  std::size_t cap) {
    std::vector<RaycastHit> all;
    // Normalised as the world does it, so distances agree to the last bit.
    const glm::vec3 dir = glm::normalize(q.direction);
    for (ColliderId id : s.ids) {
        ShapeHit h;
        if (geometry::Sweep(*s.world.FindWorldShape(id), q.origin, dir, radius, length, h)) {
            all.push_back({id, s.world.Find(id)->user, h.point, h.normal, h.distance});
        }
    }
    std::sort(all.begin(), all.end(), Before<RaycastHit>);
    // Cut after sorting, so the nearest hits are the ones kept, as many as the caller's buffer can
    // hold.
    if (all.size() > cap) all.resize(cap);
    return all;
}

// The overlap counterpart of BruteCast: it gathers every touching collider, sorts by the same rule
// and cuts to the buffer's capacity.
std::vector<OverlapHit> BruteOverlap(const Scene& s, const Query& q, float radius) {
    std::vector<OverlapHit> all;
    for (ColliderId id : s.ids) {
        float sep = 0;
        if (geometry::OverlapSphere(*s.world.FindWorldShape(id), q.origin, radius, sep)) {
            all.push_back({id, s.world.Find(id)->user, sep});
        }
    }
    std::sort(all.begin(), all.end(), Before<OverlapHit>);
    if (all.size() > kHitBufferCapacity) all.resize(kHitBufferCapacity);
    return all;
}

// Number of queries whose answer differs from brute force.
int CheckCasts(const Scene& s, const std::vector<Query>& qs, float radius, float length) {
    int bad = 0;
    for (const Query& q : qs) {
        HitBuffer hits;
        const std::size_t n = s.world.SphereCast(q.origin, radius, q.direction, length, hits);
        const std::vector<RaycastHit> want = BruteCast(s, q, radius, length, kHitBufferCapacity);
        // A different count already fails, and the loop then does not run, so neither list is read
        // past its end.
        bool same = n == want.size();
        for (std::size_t i = 0; same && i < n; ++i) {
            // Distances are compared exactly, with no tolerance; this holds only while both sides
            // normalise the direction and compute the distance alike.
            same = hits[i].collider == want[i].collider && hits[i].distance == want[i].distance;
        }
        bad += same ? 0 : 1;
    }
    return bad;
}

// Compares the colliders and their order, but not the separation.
int CheckOverlaps(const Scene& s, const std::vector<Query>& qs, float radius) {
    int bad = 0;
    for (const Query& q : qs) {
        OverlapBuffer hits;
        const std::size_t n = s.world.OverlapSphere(q.origin, radius, hits);
        const std::vector<OverlapHit> want = BruteOverlap(s, q, radius);
        bool same = n == want.size();
        for (std::size_t i = 0; same && i < n; ++i)
            same = hits[i].collider == want[i].collider;
        bad += same ? 0 : 1;
    }
    return bad;
}

// Marks the benchmark as failed when anything differs. Callers must return on false and not enter
// the timed loop.
bool Verified(benchmark::State& state, int bad) {
    if (bad == 0) return true;
    state.SkipWithError((std::to_string(bad) + " answers differ from brute force").c_str());
    return false;
}

// Takes the number of queries run, which is the callers' index after the loop, and the hits added
// up over them.
void SetLabels(benchmark::State& state, std::size_t queries, std::size_t hits) {
    state.SetItemsProcessed(static_cast<std::int64_t>(queries));
    state.counters["hits/query"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(queries));
}

// --- ours --------------------------------------------------------------------------------

void RunOurCasts(benchmark::State& state, const std::vector<Query>& qs, float radius,
                 float length) {
    Scene& s = GetScene(state);
    // Exhaustive and slow, though not timed: 1,024 queries against 10,001 colliders is about 10
    // million shape tests, repeated whenever the library calls the benchmark again.
    if (!Verified(state, CheckCasts(s, qs, radius, length))) return;
    // One buffer for the whole loop, so its setup is not part of a query's time.
    HitBuffer hits;
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        const Query& q = qs[i++ % qs.size()];
        const std::size_t n = s.world.SphereCast(q.origin, radius, q.direction, length, hits);
        total += n;
        benchmark::DoNotOptimize(hits[0]);
    }
    SetLabels(state, i, total);
}

void BM_Ours_CarSweep(benchmark::State& state) {
    RunOurCasts(state, GetScene(state).carSweeps, 0.3f, 1.0f);
}
void BM_Ours_PickSweep(benchmark::State& state) {
    RunOurCasts(state, GetScene(state).pickSweeps, 0.5f, 150.0f);
}
void BM_Ours_RayDownAll(benchmark::State& state) {
    // Goes through SphereCast with radius 0, which collects all hits along the ray; the
    // closest-hit variant uses Raycast.
    RunOurCasts(state, GetScene(state).raysDown, 0.0f, 150.0f);
}

// Does its own check because Raycast yields a single hit and no buffer. The exhaustive search is
// cut to one hit to match.
void BM_Ours_RayDownClosest(benchmark::State& state) {
    Scene& s = GetScene(state);
    int bad = 0;
    for (const Query& q : s.raysDown) {
        RaycastHit hit;
        const bool got = s.world.Raycast(q.origin, q.direction, 150.0f, hit);
        const std::vector<RaycastHit> want = BruteCast(s, q, 0.0f, 150.0f, 1);
        // Right when both miss, or when both hit the same collider. The want list is read only if
        // got is true and the list is not empty.
        bad += (got == !want.empty() && (!got || hit.collider == want[0].collider)) ? 0 : 1;
    }
    if (!Verified(state, bad)) return;
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        const Query& q = s.raysDown[i++ % s.raysDown.size()];
        RaycastHit hit;
        total += s.world.Raycast(q.origin, q.direction, 150.0f, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    SetLabels(state, i, total);
}

void BM_Ours_Overlap(benchmark::State& state) {
    Scene& s = GetScene(state);
    // The radius must be the same in this check, in the timed call below and in Bullet's probe, or
    // the figures stop being comparable.
    if (!Verified(state, CheckOverlaps(s, s.overlaps, 2.0f))) return;
    OverlapBuffer hits;
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        const Query& q = s.overlaps[i++ % s.overlaps.size()];
        total += s.world.OverlapSphere(q.origin, 2.0f, hits);
        benchmark::DoNotOptimize(hits[0]);
    }
    SetLabels(state, i, total);
}

// Cars driving: 1,000 colliders move a small step each frame (SetPose), as scene objects
// push their transforms.
void BM_Ours_MoveThousandCars(benchmark::State& state) {
    // A world of its own, not a cached scene, because the loop changes it.
    CollisionWorld world;
    std::vector<ColliderId> cars;
    std::vector<glm::vec3> at;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-100.0f, 100.0f);
    for (int i = 0; i < 1000; ++i) {
        at.push_back({coord(rng), 0.5f, coord(rng)});
        ColliderDesc d;
        // Half extents, so a car measures 1 x 0.8 x 2.
        d.shape = ColliderShape::Box({0.5f, 0.4f, 1.0f});
        d.pose.position = at.back();
        cars.push_back(world.Create(d));
    }
    const glm::vec3 step(0, 0, 5.0f / 60.0f);  // 5 units a second at 60 frames a second
    for (auto _ : state) {
        for (std::size_t c = 0; c < cars.size(); ++c) {
            at[c] += step;
            // Sends a car that leaves at the far end back to the near one, from 100.05 to -99.95
            // for example. Otherwise the cars would drift ever further from the area as the run
            // goes on.
            if (at[c].z > 100.0f) at[c].z -= 200.0f;
            world.SetPose(cars[c], Pose{at[c]});
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}

// --- Bullet ------------------------------------------------------------------------------

#if LOTMERGE_BENCH_BULLET

btVector3 Bt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

// The world is handed the addresses of the configuration, dispatcher and broad phase, so those
// members have to be declared before it. It keeps raw pointers to collision objects too, which is
// why the shapes and objects are owned here.
struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Used by the overlap benchmark. Its object is not added to the world and is passed to
    // contactTest instead, so it cannot turn up as a hit for other queries.
    btSphereShape probe{2.0f};
    btCollisionObject probeObject;

    explicit BulletScene(const Scene& s) {
        for (std::size_t i = 0; i < s.boxes.size(); ++i) {
            const BoxPlacement& b = s.boxes[i];
            shapes.push_back(std::make_unique<btBoxShape>(Bt(b.half)));
            // No collision margin beyond the box itself, so the answers compare with ours.
            shapes.back()->setMargin(0.0f);
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            // Bullet's quaternion takes x, y, z, w, while glm's constructor takes w first, so the
            // parts are passed by name.
            o->setWorldTransform(
                btTransform(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w),
                            Bt(b.center)));
            // The index into boxes, which the hit collectors below use to tell objects apart.
            o->setUserIndex(static_cast<int>(i));
            // Puts the boxes in the static group and leaves that group out of their mask, so they
            // do not pair with each other. Queries use Bullet's default group and still find them.
            world.addCollisionObject(
                o.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(o));
        }
        probeObject.setCollisionShape(&probe);
        // Brings the bounds up to date before the tree is rebuilt from them.
        world.updateAabbs();
        // The benchmark's queries never add objects: build the static tree once.
        broadphase.optimize();
    }
};

// Caches by the same two arguments as GetScene and builds from its result, so our scene is created
// first if it does not exist yet.
BulletScene& GetBullet(const benchmark::State& state) {
    static std::map<std::pair<int, int>, std::unique_ptr<BulletScene>> scenes;
    auto& slot = scenes[{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))}];
    if (!slot) slot = std::make_unique<BulletScene>(GetScene(state));
    return *slot;
}

// Collects every hit of a sweep (the game wants up to 16, not only the closest).
struct AllConvexHits : btCollisionWorld::ConvexResultCallback {
    // Holds the hit fraction and box index. Past 64 hits further ones are dropped and the count
    // stays at 64.
    std::array<std::pair<float, int>, 64> hits;
    std::size_t count = 0;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (count < hits.size())
            hits[count++] = {r.m_hitFraction, r.m_hitCollisionObject->getUserIndex()};
        return m_closestHitFraction;  // do not clip: keep finding the farther ones
    }
};

// Bullet can report several contact points for one pair of objects. Counting each object once
// makes the total comparable with OverlapSphere: points on boxes 5, 5 and 9 give a count of 2.
struct UniqueContacts : btCollisionWorld::ContactResultCallback {
    std::array<int, 64> ids;
    std::size_t count = 0;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
        // Bullet also reports near misses (positive distance); an overlap wants touching only.
        if (point.getDistance() > 0.0f) return 0;
        const int id = other->getCollisionObject()->getUserIndex();
        // Searches only the filled part of the array. Reaching its end means that the id is new,
        // and it is stored if there is room.
        if (std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(count), id) ==
                ids.begin() + static_cast<std::ptrdiff_t>(count) &&
            count < ids.size()) {
            ids[count++] = id;
        }
        return 0;
    }
};

// Works in two passes: an untimed one that compares nearest hits with ours, then the timed one
// that collects all hits. A disagreement lowers the "agree" counter and does not stop the run.
void RunBulletSweeps(benchmark::State& state, const std::vector<Query>& qs, float radius,
                     float length) {
    BulletScene& b = GetBullet(state);
    Scene& s = GetScene(state);
    btSphereShape sphere(radius);
    // Agreement: Bullet's nearest hit (when it reports one beyond the start) against ours.
    int compared = 0;
    int agree = 0;
    for (const Query& q : qs) {
        btCollisionWorld::ClosestConvexResultCallback cb(Bt(q.origin),
                                                         Bt(q.origin + q.direction * length));
        b.world.convexSweepTest(
            &sphere, btTransform(btQuaternion::getIdentity(), Bt(q.origin)),
            btTransform(btQuaternion::getIdentity(), Bt(q.origin + q.direction * length)), cb);
        HitBuffer hits;
        const std::size_t n = s.world.SphereCast(q.origin, radius, q.direction, length, hits);
        // A query counts only when both sides hit and ours does not begin in contact. Here "agree"
        // is therefore a share of the compared queries, not of all 1,024.
        if (!cb.hasHit() || n == 0 || hits[0].distance == 0.0f) continue;
        ++compared;
        // Bullet gives the hit as a fraction of the sweep: 0.3 of a length of 150 is 45, which
        // agrees with our 45.015 but not with 45.03.
        agree += std::abs(cb.m_closestHitFraction * length - hits[0].distance) < 2e-2f ? 1 : 0;
    }
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        const Query& q = qs[i++ % qs.size()];
        const btVector3 from = Bt(q.origin);
        const btVector3 to = Bt(q.origin + q.direction * length);
        // Made anew for each query, because its count would otherwise carry over from the one
        // before.
        AllConvexHits cb;
        b.world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), cb);
        total += cb.count;
        benchmark::DoNotOptimize(cb.hits);
    }
    SetLabels(state, i, total);
    // With nothing to compare the share is set to 1, which also avoids dividing by zero.
    state.counters["agree"] =
        benchmark::Counter(compared ? static_cast<double>(agree) / compared : 1.0);
}

void BM_Bullet_CarSweep(benchmark::State& state) {
    RunBulletSweeps(state, GetScene(state).carSweeps, 0.3f, 1.0f);
}
void BM_Bullet_PickSweep(benchmark::State& state) {
    RunBulletSweeps(state, GetScene(state).pickSweeps, 0.5f, 150.0f);
}

void BM_Bullet_RayDownClosest(benchmark::State& state) {
    BulletScene& b = GetBullet(state);
    Scene& s = GetScene(state);
    int agree = 0;
    for (const Query& q : s.raysDown) {
        const btVector3 from = Bt(q.origin);
        const btVector3 to = Bt(q.origin + q.direction * 150.0f);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        b.world.rayTest(from, to, cb);
        RaycastHit hit;
        const bool got = s.world.Raycast(q.origin, q.direction, 150.0f, hit);
        // Two misses count as agreement here, and the share below is taken over all the rays,
        // unlike in the sweep comparison.
        agree += (got == cb.hasHit() &&
                  (!got || std::abs(cb.m_closestHitFraction * 150.0f - hit.distance) < 2e-2f))
                     ? 1
                     : 0;
    }
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        const Query& q = s.raysDown[i++ % s.raysDown.size()];
        const btVector3 from = Bt(q.origin);
        const btVector3 to = Bt(q.origin + q.direction * 150.0f);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        b.world.rayTest(from, to, cb);
        total += cb.hasHit() ? 1 : 0;
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    SetLabels(state, i, total);
    state.counters["agree"] =
        benchmark::Counter(static_cast<double>(agree) / static_cast<double>(s.raysDown.size()));
}

// Has no "agree" counter. The callback appends to growing arrays and is made anew for each ray, so
// their allocation is part of the measured time.
void BM_Bullet_RayDownAll(benchmark::State& state) {
    BulletScene& b = GetBullet(state);
    Scene& s = GetScene(state);
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        const Query& q = s.raysDown[i++ % s.raysDown.size()];
        const btVector3 from = Bt(q.origin);
        const btVector3 to = Bt(q.origin + q.direction * 150.0f);
        btCollisionWorld::AllHitsRayResultCallback cb(from, to);
        b.world.rayTest(from, to, cb);
        total += static_cast<std::size_t>(cb.m_collisionObjects.size());
        benchmark::DoNotOptimize(cb.m_hitFractions);
    }
    SetLabels(state, i, total);
}

void BM_Bullet_Overlap(benchmark::State& state) {
    BulletScene& b = GetBullet(state);
    Scene& s = GetScene(state);
    int agree = 0;
    for (const Query& q : s.overlaps) {
        // The probe is one shared object in the cached scene, so it must be moved to the query's
        // centre before each contactTest.
        b.probeObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(q.origin)));
        UniqueContacts cb;
        b.world.contactTest(&b.probeObject, cb);
        OverlapBuffer hits;
        // Compares the number of objects found, not which ones they are.
        agree += cb.count == s.world.OverlapSphere(q.origin, 2.0f, hits) ? 1 : 0;
    }
    std::size_t i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        const Query& q = s.overlaps[i++ % s.overlaps.size()];
        b.probeObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(q.origin)));
        UniqueContacts cb;
        b.world.contactTest(&b.probeObject, cb);
        total += cb.count;
        benchmark::DoNotOptimize(cb.ids);
    }
    SetLabels(state, i, total);
    state.counters["agree"] =
        benchmark::Counter(static_cast<double>(agree) / static_cast<double>(s.overlaps.size()));
}

void BM_Bullet_MoveThousandCars(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    // One shape serves all the cars, with the same half extents as in our version.
    btBoxShape shape(btVector3(0.5f, 0.4f, 1.0f));
    std::vector<std::unique_ptr<btCollisionObject>> cars;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-100.0f, 100.0f);
    for (int i = 0; i < 1000; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->getWorldTransform().setOrigin(btVector3(coord(rng), 0.5f, coord(rng)));
        world.addCollisionObject(o.get());
        cars.push_back(std::move(o));
    }
    const btVector3 step(0, 0, 5.0f / 60.0f);
    for (auto _ : state) {
        for (auto& o : cars) {
            // A reference into the object's own transform, so the additions below move the car
            // itself.
            btVector3& at = o->getWorldTransform().getOrigin();
            at += step;
            if (at.z() > 100.0f) at.setZ(at.z() - 200.0f);
            // Writing to the transform does not tell the world, so the car's bounds in the broad
            // phase have to be refreshed by hand.
            world.updateSingleAabb(o.get());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}

#endif

// The order of the arguments is the one GetScene and GetBullet read. 1,000 boxes on 200 x 200 and
// 10,000 on 632 x 632 both come to about 0.025 a square unit, so the pair shows the effect of size
// alone; the third case is ten times as dense.
void Scenes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"boxes", "extent"});
    b->Args({1000, 200});
    b->Args({10000, 632});
    b->Args({10000, 200});
}

}  // namespace

BENCHMARK(BM_Ours_CarSweep)->Apply(Scenes);
BENCHMARK(BM_Ours_PickSweep)->Apply(Scenes);
BENCHMARK(BM_Ours_RayDownClosest)->Apply(Scenes);
BENCHMARK(BM_Ours_RayDownAll)->Apply(Scenes);
BENCHMARK(BM_Ours_Overlap)->Apply(Scenes);
// Registered without arguments because it builds its own world and does not read any.
BENCHMARK(BM_Ours_MoveThousandCars);
#if LOTMERGE_BENCH_BULLET
BENCHMARK(BM_Bullet_CarSweep)->Apply(Scenes);
BENCHMARK(BM_Bullet_PickSweep)->Apply(Scenes);
BENCHMARK(BM_Bullet_RayDownClosest)->Apply(Scenes);
BENCHMARK(BM_Bullet_RayDownAll)->Apply(Scenes);
BENCHMARK(BM_Bullet_Overlap)->Apply(Scenes);
BENCHMARK(BM_Bullet_MoveThousandCars);
#endif
