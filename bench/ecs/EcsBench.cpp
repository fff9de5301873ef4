// Entity-layer throughput, one thread. Figures are per entity (items processed).
#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"

namespace lotmerge::ecsbench {

struct Position {
    glm::vec3 Value;
};
struct Velocity {
    glm::vec3 Value;
};
struct Heading {
    glm::vec3 Value;
};
struct Parked {};

using ecs::QueryDesc;

void TwoComponentSweep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ecs::EntityManager em;
    auto archetype = em.CreateArchetype<Position, Velocity>();
    for (int i = 0; i < n; ++i) {
        auto e = em.CreateEntity(archetype);
        em.SetComponent(e, Velocity{{1.0f, 0.5f, 0.25f}});
    }
    auto q = em.CreateEntityQuery(QueryDesc().All<Position>().ReadOnly<Velocity>());
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        q.ForEach([dt](Position& p, const Velocity& v) { p.Value += v.Value * dt; });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(TwoComponentSweep)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void ThreeComponentTenPercent(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ecs::EntityManager em;
    auto two = em.CreateArchetype<Position, Velocity>();
    auto three = em.CreateArchetype<Position, Velocity, Heading>();
    for (int i = 0; i < n; ++i)
        em.CreateEntity(i % 10 == 0 ? three : two);
    auto q = em.CreateEntityQuery(QueryDesc().All<Position, Heading>().ReadOnly<Velocity>());
    for (auto _ : state) {
        q.ForEach([](Position& p, const Velocity& v, Heading& h) {
            h.Value = v.Value;
            p.Value += h.Value;
        });
        benchmark::ClobberMemory();
    }
    // Per entity of the whole world, as the target is stated.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ThreeComponentTenPercent)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void TagAddRemoveThroughCommandBuffer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ecs::EntityManager em;
    auto archetype = em.CreateArchetype<Position, Velocity>();
    std::vector<ecs::Entity> entities;
    for (int i = 0; i < n; ++i)
        entities.push_back(em.CreateEntity(archetype));
    ecs::EntityCommandBuffer ecb;
    for (auto _ : state) {
        for (auto e : entities)
            ecb.AddComponent<Parked>(e);
        ecb.Playback(em);
        for (auto e : entities)
            ecb.RemoveComponent<Parked>(e);
        ecb.Playback(em);
    }
    state.SetItemsProcessed(state.iterations() * n);  // one add plus one remove per item
}
BENCHMARK(TagAddRemoveThroughCommandBuffer)->Arg(100'000)->Unit(benchmark::kMillisecond);

void CreateDestroyThreeComponents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ecs::EntityManager em;
    auto archetype = em.CreateArchetype<Position, Velocity, Heading>();
    std::vector<ecs::Entity> entities(static_cast<std::size_t>(n));
    for (auto _ : state) {
        for (auto& e : entities)
            e = em.CreateEntity(archetype);
        for (auto e : entities)
            em.DestroyEntity(e);
    }
    state.SetItemsProcessed(state.iterations() * n);  // one create plus one destroy per item
}
BENCHMARK(CreateDestroyThreeComponents)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace lotmerge::ecsbench
