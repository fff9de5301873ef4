// The shipped game's in-game screen (content/ui/layouts/hud.json and the other layouts, all
// live) after Play, with 50 reward popups flying to the coin counter. Timed:
//   BM_HudCanvasFrame  one canvas frame: layout and hit test at a point of the lot, then the
//                      draw list of every canvas (what the front end draws over the world);
//                      the popups move one engine frame between iterations, untimed.
//   BM_HudGameFrame    one whole engine frame of the same (popups and count-up included).
//   BM_CountUpShown    the counter counting up (half a second, 31 engine frames of the lobby)
//                      through values it has shown before; "strings_made" is how many texts
//                      the cache had to make for them (0).
// Reported: microseconds an iteration.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/EventSystem.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/storage/DataFolder.h"
#include "root/GameApplication.h"
#include "support/pooling/PoolingExt.h"
#include "ui/SoftCurrencyPanel.h"
#include "ui/StringCache.h"

namespace {

using namespace lotmerge;
namespace fs = std::filesystem;
using SignalsFramework::Hub;

constexpr float kDt = 1.0f / 60.0f;
constexpr std::size_t kPopups = 50;

struct Game {
    fs::path dataDir;
    engine::Engine engine;
    std::unique_ptr<GameApplication> app;
    canvas::DrawList list;

    // `play`: press Play, so a day runs and the HUD shows; otherwise the lobby stays.
    explicit Game(bool play = true) {
        log::SetConsoleEnabled(false);
        dataDir = fs::temp_directory_path() / ("lotmerge-bench-ui-" + std::to_string(getpid()));
        fs::remove_all(dataDir);
        storage::DataFolder::SetOverride(dataDir);
        random::Seed(5);
        app = std::make_unique<GameApplication>(engine);
        app->SetContentFolder(LOTMERGE_SOURCE_DIR "/content");
        if (!app->Start()) std::abort();
        for (int i = 0; i < 3; ++i)
            engine.Frame(kDt);
        if (play) SignalsFramework::SignalExt::Fire(Hub::GameStarted);
        for (int i = 0; i < 30; ++i)  // the HUD fades in
            engine.Frame(kDt);
    }
    ~Game() {
        app->Stop();
        storage::DataFolder::ClearOverride();
        fs::remove_all(dataDir);
    }

    std::size_t PopupsInFlight() const {
        const auto* pooler = Pooling::PoolingExt::GenericPoolerInstance();
        if (!pooler) return 0;
        const auto inUse = pooler->InUseByTemplate();
        const auto it = inUse.find("reward_popup");
        return it == inUse.end() ? 0 : it->second;
    }
    // Payments from spread-out places of the lot until 50 popups fly.
    void KeepPopupsFlying() {
        for (std::size_t n = PopupsInFlight(); n < kPopups; ++n) {
            const float x = random::Range(-20.0f, 20.0f), z = random::Range(-10.0f, 30.0f);
            Hub::RewardHitAt.OnNext({ecs::Entity{}, {true, 5}, glm::vec3(x, 0.0f, z)});
        }
    }
    void CanvasFrame() {
        benchmark::DoNotOptimize(canvas::EventSystem::RaycastAll({270.0f, 500.0f}));
        list.Clear();
        for (canvas::Canvas* c : canvas::Canvas::AllCanvases())
            c->AppendDrawList(list);
        benchmark::DoNotOptimize(list.indices.data());
    }
};

void BM_HudCanvasFrame(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        game.KeepPopupsFlying();
        game.engine.Frame(kDt);
        state.ResumeTiming();
        game.CanvasFrame();
    }
    state.counters["popups"] = static_cast<double>(game.PopupsInFlight());
    state.counters["triangles"] = static_cast<double>(game.list.indices.size() / 3);
}
BENCHMARK(BM_HudCanvasFrame)->Unit(benchmark::kMicrosecond);

void BM_HudGameFrame(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        game.KeepPopupsFlying();
        game.engine.Frame(kDt);
        game.CanvasFrame();
    }
    state.counters["popups"] = static_cast<double>(game.PopupsInFlight());
}
BENCHMARK(BM_HudGameFrame)->Unit(benchmark::kMicrosecond);

void BM_CountUpShown(benchmark::State& state) {
    Game game(false);  // no day: nothing pays meanwhile, so the same values come round again
    UI::SoftCurrencyPanel* panel = UI::SoftCurrencyPanel::Instance();
    if (!panel) std::abort();
    Profile::PlayerProfile::SetSoftCurrency(5000);
    auto countUp = [&] {
        panel->SetValue(4000);
        panel->AnimateFromCurrentToProfile(0.0f, 0.5f);
        for (int i = 0; i < 31; ++i)
            game.engine.Frame(kDt);
    };
    countUp();  // shows its values once
    const std::size_t before = UI::StringCache::Count();
    for (auto _ : state)
        countUp();
    state.counters["strings_made"] = static_cast<double>(UI::StringCache::Count() - before);
}
BENCHMARK(BM_CountUpShown)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
