// Entity-layer throughput, one thread. Figures are per entity (items processed). Each query
// workload has a PlainArrays twin: the same loop body over packed std::vectors, the floor to
// compare against in the same run.
#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>
#include <vector>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"

namespace lotmerge::ecsbench {

// Measures how fast entities are visited, retagged, created and destroyed. The query workloads
// share a driver that fills a world, builds a query from the description it is given and runs it
// in the timed loop, so the ordinary and Hot versions differ only in that description. Sweep and
// SteerTowardsHeading are the loop bodies of both the queries and the vector loops, which leaves
// storage and iteration as the difference between them. The tag and create workloads undo their
// change within each pass, so the next pass starts from the same population.
struct Position {
    glm::vec3 Value;
};
struct Velocity {
    glm::vec3 Value;
};
struct Heading {
    glm::vec3 Value;
};
// Carries no data, so adding or removing it changes which components an entity has and writes no
// value.
struct Parked {};

using ecs::QueryDesc;

constexpr float kDt = 1.0f / 60.0f;

void Sweep(Position& p, const Velocity& v) {
    p.Value += v.Value * kDt;
}
// Writes two components and reads one. The velocity goes through Heading before it reaches
// Position, so both writes are needed for the result.
void SteerTowardsHeading(Position& p, const Velocity& v, Heading& h) {
    h.Value = v.Value;
    p.Value += h.Value;
}

// Takes the description by value because the query takes it over by move. The world is filled
// before the timed loop and its population stays fixed during it.
void TwoComponentSweepOn(benchmark::State& state, QueryDesc desc) {
    const int n = static_cast<int>(state.range(0));
    ecs::EntityManager em;
    auto archetype = em.CreateArchetype<Position, Velocity>();
    for (int i = 0; i < n; ++i) {
        auto e = em.CreateEntity(archetype);
        em.SetComponent(e, Velocity{{1.0f, 0.5f, 0.25f}});
    }
    auto q = em.CreateEntityQuery(std::move(desc));
    for (auto _ : state) {
        q.ForEach([](Position& p, const Velocity& v) { Sweep(p, v); });
        // Makes the compiler treat the written components as observed, so it cannot drop or merge
        // whole sweeps.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void TwoComponentSweep(benchmark::State& state) {
    TwoComponentSweepOn(state, QueryDesc().All<Position>().ReadOnly<Velocity>());
}
BENCHMARK(TwoComponentSweep)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void HotTwoComponentSweep(benchmark::State& state) {
    TwoComponentSweepOn(state, QueryDesc().All<Position>().ReadOnly<Velocity>().Hot());
}
BENCHMARK(HotTwoComponentSweep)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void PlainArraysTwoComponentSweep(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<Position> positions(n);
    std::vector<Velocity> velocities(n, Velocity{{1.0f, 0.5f, 0.25f}});
    for (auto _ : state) {
        // Raw pointers keep the vectors' own bookkeeping out of the inner loop.
        Position* p = positions.data();
        const Velocity* v = velocities.data();
        for (std::size_t i = 0; i < n; ++i)
            Sweep(p[i], v[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}
BENCHMARK(PlainArraysTwoComponentSweep)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Every tenth entity gets a Heading, the rest do not, so with 1,000,000 entities the query matches
// 100,000 and has to pass over the others.
void ThreeComponentTenPercentOn(benchmark::State& state, QueryDesc desc) {
    const int n = static_cast<int>(state.range(0));
    ecs::EntityManager em;
    auto two = em.CreateArchetype<Position, Velocity>();
    auto three = em.CreateArchetype<Position, Velocity, Heading>();
    for (int i = 0; i < n; ++i)
        em.CreateEntity(i % 10 == 0 ? three : two);
    auto q = em.CreateEntityQuery(std::move(desc));
    for (auto _ : state) {
        q.ForEach([](Position& p, const Velocity& v, Heading& h) { SteerTowardsHeading(p, v, h); });
        benchmark::ClobberMemory();
    }
    // Per entity of the whole world, as the target is stated.
    state.SetItemsProcessed(state.iterations() * n);
}

void ThreeComponentTenPercent(benchmark::State& state) {
    ThreeComponentTenPercentOn(state, QueryDesc().All<Position, Heading>().ReadOnly<Velocity>());
}
BENCHMARK(ThreeComponentTenPercent)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void HotThreeComponentTenPercent(benchmark::State& state) {
    ThreeComponentTenPercentOn(state,
                               QueryDesc().All<Position, Heading>().ReadOnly<Velocity>().Hot());
}
BENCHMARK(HotThreeComponentTenPercent)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The matches alone, packed: what the query's tenth of the world costs at best.
void PlainArraysThreeComponentTenPercent(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    // Rounds up to agree with the i % 10 == 0 test above: for n = 25 the matches are 0, 10 and 20,
    // and (25 + 9) / 10 gives 3.
    const std::size_t matches = (n + 9) / 10;
    std::vector<Position> positions(matches);
    std::vector<Velocity> velocities(matches);
    std::vector<Heading> headings(matches);
    for (auto _ : state) {
        Position* p = positions.data();
        const Velocity* v = velocities.data();
        Heading* h = headings.data();
        for (std::size_t i = 0; i < matches; ++i)
            SteerTowardsHeading(p[i], v[i], h[i]);
        benchmark::ClobberMemory();
    }
    // Counted over n, not over matches, so that the figure lines up with the query version's.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}
BENCHMARK(PlainArraysThreeComponentTenPercent)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void TagAddRemoveThroughCommandBuffer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ecs::EntityManager em;
    auto archetype = em.CreateArchetype<Position, Velocity>();
    std::vector<ecs::Entity> entities;
    for (int i = 0; i < n; ++i)
        entities.push_back(em.CreateEntity(archetype));
    // Recorded into again after each Playback, so the loop relies on a played buffer starting
    // empty.
    ecs::EntityCommandBuffer ecb;
    for (auto _ : state) {
        for (auto e : entities)
            ecb.AddComponent<Parked>(e);
        // Played before the removals are recorded, so both halves of the pass are real changes to
        // the world.
        ecb.Playback(em);
        for (auto e : entities)
            ecb.RemoveComponent<Parked>(e);
        ecb.Playback(em);
    }
    state.SetItemsProcessed(state.iterations() * n);  // one add plus one remove per item
}
BENCHMARK(TagAddRemoveThroughCommandBuffer)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One command each way: the tag onto every entity a query matches, and off again.
void TagAddRemoveForQuery(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ecs::EntityManager em;
    auto archetype = em.CreateArchetype<Position, Velocity>();
    for (int i = 0; i < n; ++i)
        em.CreateEntity(archetype);
    // Needs only Position and Velocity, so it matches these entities with or without the tag.
    auto moving = em.CreateEntityQuery(QueryDesc().All<Position, Velocity>());
    auto parked = em.CreateEntityQuery(QueryDesc().All<Parked>());
    ecs::EntityCommandBuffer ecb;
    for (auto _ : state) {
        ecb.AddComponentForQuery<Parked>(moving);
        ecb.Playback(em);
        // The parked query has matches only once the first Playback has put the tags on, so the
        // order of these four calls matters.
        ecb.RemoveComponentForQuery<Parked>(parked);
        ecb.Playback(em);
    }
    state.SetItemsProcessed(state.iterations() * n);  // one add plus one remove per item
}
BENCHMARK(TagAddRemoveForQuery)->Arg(100'000)->Unit(benchmark::kMillisecond);

void CreateDestroyThreeComponents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ecs::EntityManager em;
    auto archetype = em.CreateArchetype<Position, Velocity, Heading>();
    // Sized up front so that the timed loop overwrites handles and does not grow the vector.
    std::vector<ecs::Entity> entities(static_cast<std::size_t>(n));
    for (auto _ : state) {
        for (auto& e : entities)
            e = em.CreateEntity(archetype);
        // Empties the world again; without it the population would grow by n on every pass.
        for (auto e : entities)
            em.DestroyEntity(e);
    }
    state.SetItemsProcessed(state.iterations() * n);  // one create plus one destroy per item
}
BENCHMARK(CreateDestroyThreeComponents)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace lotmerge::ecsbench
