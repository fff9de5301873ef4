// One frame of the managed update loop with 10,000 clients that each bump a counter: the
// early and update phases of the tick, one fixed step, the late and second-late phases. The
// clients are registered before timing, so the frames only merge empty buffers and dispatch.
// Reported: microseconds a frame and clients a second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ecs/World.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "support/update/UpdateSystemExt.h"

namespace lotmerge {
namespace {

using namespace UpdateSys;

constexpr int kClients = 10000;
constexpr float kDt = 1.0f / 60.0f;

// Implements every phase; which ones it is called in depends on where it is started.
class Client final : public IEarlyUpdatable,
                     public IUpdatable,
                     public IFixedUpdatable,
                     public ILateUpdatable,
                     public ISecondLateUpdatable {
public:
    void OnSystemEarlyUpdate(float) override { ++calls; }
    void OnSystemUpdate(float) override { ++calls; }
    void OnSystemFixedUpdate(float) override { ++calls; }
    void OnSystemLateUpdate(float) override { ++calls; }
    void OnSystemSecondLateUpdate(float) override { ++calls; }

    std::uint64_t calls = 0;
};

enum class Spread { UpdateOnly, OnePhaseEach, AllPhases };

class Loop {
public:
    explicit Loop(Spread spread) {
        log::SetConsoleEnabled(false);
        ecs::World::SetDefaultGameObjectInjectionWorld(&_world);
        _loop = UpdateSystemExt::UpdateSystem();
        _clients.reserve(kClients);
        for (int i = 0; i < kClients; ++i) {
            Client* c = _clients.emplace_back(std::make_unique<Client>()).get();
            switch (spread) {
                case Spread::UpdateOnly:
                    _loop->StartUpdate(c);
                    break;
                case Spread::OnePhaseEach:
                    Start(*c, i % 5);
                    break;
                case Spread::AllPhases:
                    for (int phase = 0; phase < 5; ++phase)
                        Start(*c, phase);
                    break;
            }
        }
        Frame();  // merges the starts
    }
    ~Loop() {
        _clients.clear();
        ecs::World::SetDefaultGameObjectInjectionWorld(nullptr);
    }

    void Frame() {
        engine::Time::BeginFrame(kDt);
        _loop->Update();
        _loop->RunFixedPhase(kDt);
        _loop->RunLatePhases();
    }
    std::uint64_t Calls() const {
        std::uint64_t total = 0;
        for (const auto& c : _clients)
            total += c->calls;
        return total;
    }

private:
    void Start(Client& c, int phase) {
        switch (phase) {
            case 0:
                _loop->StartEarlyUpdate(&c);
                break;
            case 1:
                _loop->StartUpdate(&c);
                break;
            case 2:
                _loop->StartFixedUpdate(&c);
                break;
            case 3:
                _loop->StartLateUpdate(&c);
                break;
            default:
                _loop->StartSecondLateUpdate(&c);
                break;
        }
    }

    ecs::World _world{"update loop bench"};
    UpdateSystem* _loop = nullptr;
    std::vector<std::unique_ptr<Client>> _clients;
};

void RunFrames(benchmark::State& state, Spread spread, std::uint64_t callsPerFrame) {
    Loop loop(spread);
    const std::uint64_t before = loop.Calls();
    for (auto _ : state)
        loop.Frame();
    if (loop.Calls() - before != callsPerFrame * state.iterations())
        state.SkipWithError("the clients were not each called once a frame in their phases");
    state.SetItemsProcessed(state.iterations() * kClients);
    state.counters["calls_per_frame"] = static_cast<double>(callsPerFrame);
}

// All clients in the update phase, the other four phases empty.
void BM_FrameUpdatePhaseOnly(benchmark::State& state) {
    RunFrames(state, Spread::UpdateOnly, kClients);
}
BENCHMARK(BM_FrameUpdatePhaseOnly)->Unit(benchmark::kMicrosecond);

// 2,000 clients in each of the five phases.
void BM_FrameOnePhaseEach(benchmark::State& state) {
    RunFrames(state, Spread::OnePhaseEach, kClients);
}
BENCHMARK(BM_FrameOnePhaseEach)->Unit(benchmark::kMicrosecond);

// Every client in all five phases: 50,000 calls a frame.
void BM_FrameAllPhases(benchmark::State& state) {
    RunFrames(state, Spread::AllPhases, 5 * kClients);
}
BENCHMARK(BM_FrameAllPhases)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lotmerge
