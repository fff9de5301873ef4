// 1,000 raises of a channel with 10 observers, after `range(0)` subscribe-and-dispose cycles
// that came after one raise whose observer threw: a channel whose clean-up stopped would grow
// with every cycle and each raise would walk them all.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "platform/log/Log.h"
#include "platform/rx/Subject.h"

namespace {

using lotmerge::rx::DisposablePtr;
using lotmerge::rx::Subject;

void BM_RaisesAfterAFaultAndObserverChurn(benchmark::State& state) {
    lotmerge::log::SetConsoleEnabled(false);
    Subject<int> channel;
    std::vector<DisposablePtr> kept;
    long heard = 0;
    for (int i = 0; i < 10; ++i)
        kept.push_back(channel.Subscribe([&](int v) { heard += v; }));
    auto faulty = channel.Subscribe([](int) { throw std::runtime_error("observer fault"); });
    channel.OnNext(1);
    faulty->Dispose();
    for (long i = 0; i < state.range(0); ++i)
        channel.Subscribe([](int) {})->Dispose();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            channel.OnNext(i);
        benchmark::DoNotOptimize(heard);
    }
    state.counters["stored_observers"] = static_cast<double>(channel.StoredObservers());
}
BENCHMARK(BM_RaisesAfterAFaultAndObserverChurn)->Arg(0)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
