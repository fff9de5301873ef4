// The cost of effects per frame: 2,000 live particles (40 bursts of 50, as a few busy seconds
// of merges and coins would leave) stepped once and written to the renderer's draw list.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/render/DrawList.h"
#include "app/render/SceneParticles.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace {

using lotmerge::particles::ParticleSystem;

constexpr int kSystems = 40;
constexpr int kPerSystem = 50;

// Holds the scene that owns the 40 bursts, plus borrowed pointers to their components, so Step can
// go through the systems without searching the scene.
class LiveParticles {
public:
    LiveParticles() {
        // The same seed goes in before each set of bursts is built, so all three benchmarks start
        // from the same seed.
        lotmerge::particles::SeedEffects(1);
        for (int i = 0; i < kSystems; ++i) {
            auto& object = _scene.CreateObject("burst");
            // Lays the bursts out in rows of eight, 3 units apart: burst 13 is in column 5 of row
            // 1, at (15, 0, 3).
            object.GetTransform().SetPosition(
                {static_cast<float>(i % 8) * 3.0f, 0.0f, static_cast<float>(i / 8) * 3.0f});
            auto& ps = object.AddComponent<ParticleSystem>();
            ps.burstCount = kPerSystem;
            ps.maxParticles = kPerSystem;
            // Long-lived, so the count holds at 2,000 however long the benchmark runs.
            ps.lifetime = {1e6f, 1e6f};
            ps.duration = 1e6f;
            ps.gravity = {0.0f, -9.81f, 0.0f};
            ps.startColor = {1.0f, 0.9f, 0.3f, 1.0f};
            ps.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
            // This step is taken outside the timed loops. BM_Particles2000DrawListOnly never calls
            // Step, so the particles it writes have to be live from here.
            ps.Simulate(1.0f / 60.0f);
            _systems.push_back(&ps);
        }
    }
    void Step() {
        for (ParticleSystem* ps : _systems)
            ps->Simulate(1.0f / 60.0f);
    }
    void Write(lotmerge::app::gfx::DrawList& list) {
        // Emptied first, so that one iteration's particles are not carried over into the next.
        list.particles.clear();
        lotmerge::app::gfx::AddSceneParticles(_scene, list);
    }

private:
    lotmerge::scene::Scene _scene;
    std::vector<ParticleSystem*> _systems;
};

void BM_Particles2000UpdateAndDrawList(benchmark::State& state) {
    LiveParticles live;
    lotmerge::app::gfx::DrawList list;
    for (auto _ : state) {
        live.Step();
        live.Write(list);
        // Makes the compiler treat the list as used, so it cannot drop the work being measured.
        benchmark::DoNotOptimize(list.particles.data());
    }
    // Read after the loop, from the last iteration's list. Items are iterations times that size:
    // 100 iterations of 2,000 particles count as 200,000.
    state.counters["particles"] = static_cast<double>(list.particles.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.particles.size()));
}
BENCHMARK(BM_Particles2000UpdateAndDrawList)->Unit(benchmark::kMicrosecond);

void BM_Particles2000UpdateOnly(benchmark::State& state) {
    LiveParticles live;
    for (auto _ : state)
        live.Step();
}
BENCHMARK(BM_Particles2000UpdateOnly)->Unit(benchmark::kMicrosecond);

// Writes the same unmoved particles on each iteration, which leaves the cost of the simulation
// out.
void BM_Particles2000DrawListOnly(benchmark::State& state) {
    LiveParticles live;
    lotmerge::app::gfx::DrawList list;
    for (auto _ : state) {
        live.Write(list);
        benchmark::DoNotOptimize(list.particles.data());
    }
}
BENCHMARK(BM_Particles2000DrawListOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
