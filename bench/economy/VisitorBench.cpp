// Engine frames of the shipped game with many visitors walking at once on the largest shipped
// map (the stadium fields). Visitors are let out next to random parking spots with no day
// running, so each one asks for a path to the nearest exit and walks it (path service,
// pathfinder, movement, turning, arrival, steering and retirement all run); a visitor that
// arrives is replaced outside the timing, so the count stays at the argument.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentSet.h"
#include "economy/Visitor.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/CustomBootstrap.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/storage/DataFolder.h"
#include "root/GameApplication.h"
#include "support/pooling/PoolingExt.h"
#include "traffic/ParkingSpot.h"

namespace {

using namespace lotmerge;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
constexpr std::int32_t kLargestMapLevel = 2;  // level_03_stadium_fields

struct Game {
    fs::path dataDir;
    engine::Engine engine;
    std::unique_ptr<GameApplication> app;
    ecs::World* world = nullptr;
    std::vector<glm::vec3> spots;
    ecs::EntityQuery visitors;

    Game() {
        log::SetConsoleEnabled(false);
        dataDir =
            fs::temp_directory_path() / ("lotmerge-bench-visitors-" + std::to_string(getpid()));
        fs::remove_all(dataDir);
        storage::DataFolder::SetOverride(dataDir);
        random::Seed(5);
        app = std::make_unique<GameApplication>(engine);
        app->SetContentFolder(LOTMERGE_SOURCE_DIR "/content");
        if (!app->Start()) std::abort();
        engine.Frame(kDt);
        // The level index follows the progress: the stadium is the third level.
        Profile::PlayerProfile::SetProgressDay(kLargestMapLevel);
        SignalsFramework::SignalExt::Fire(SignalsFramework::Hub::LoadLevel);
        for (int i = 0; i < 3; ++i)
            engine.Frame(kDt);
        world = EntitiesExt::AutomaticCustomWorldBootstrap::World();
        auto& em = world->EntityManager();
        em.CreateEntityQuery(
              ecs::QueryDesc()
                  .All<ecs::Managed<Parking::ParkingSpot>, HybridTransformations::Position>())
            .ForEach([&](ecs::Entity, const HybridTransformations::Position& p) {
                spots.push_back(p.Value);
            });
        if (spots.empty()) std::abort();
        visitors = em.CreateEntityQuery(ecs::QueryDesc().All<ecs::Managed<Visitors::Visitor>>());
    }
    ~Game() {
        app->Stop();
        storage::DataFolder::ClearOverride();
        fs::remove_all(dataDir);
    }

    // Lets out visitors beside random parking spots until `count` walk.
    void TopUp(int count) {
        auto& em = world->EntityManager();
        const auto& visitorTemplate = app->Content()->GameSettings().VisitorTemplate().Asset;
        for (int n = visitors.CalculateEntityCount(); n < count; ++n) {
            auto* visitor = Pooling::PoolingExt::Pool<Visitors::Visitor>(visitorTemplate);
            if (!visitor || visitor->Entity().IsNull()) std::abort();
            const glm::vec3 spot =
                spots[static_cast<std::size_t>(random::Range(0, static_cast<int>(spots.size())))];
            const float side = random::Range(0, 2) == 0 ? -1.4f : 1.4f;
            visitor->SetPositionRotation(spot + glm::vec3(side, 0.0f, 0.0f),
                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            const ecs::Entity e = visitor->Entity();
            em.AddComponent(e, Movement::MoveToBuildingSpot{});
            em.AddComponent(
                e, AI::PathDestination{glm::vec3(0.0f), visitor->Data()->EndPointToleranceSqr()});
            em.AddComponent<Spawning::DecommissionOnPathReached>(e);
            em.AddComponent(e, Rewards::RewardData{false, 5});
        }
    }
};

Game& TheGame() {
    static Game* game = new Game;
    return *game;
}

void BM_VisitorsWalkingOnTheStadium(benchmark::State& state) {
    Game& game = TheGame();
    const int count = static_cast<int>(state.range(0));
    game.TopUp(count);
    std::int64_t replaced = 0;
    for (auto _ : state) {
        game.engine.Frame(kDt);
        state.PauseTiming();
        const int walking = game.visitors.CalculateEntityCount();
        replaced += count - walking;
        game.TopUp(count);
        state.ResumeTiming();
    }
    state.counters["visitors"] = count;
    state.counters["arrived_per_frame"] =
        benchmark::Counter(static_cast<double>(replaced), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VisitorsWalkingOnTheStadium)->Arg(0)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
