#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "frame/CustomBootstrap.h"
#include "frame/GameApplication.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace lotmerge::app {

int RunHeadless(const RunOptions& options) {
    random::Seed(options.seed);
    engine::Engine engine;
    GameApplication game(engine);
    game.Start();
    ecs::World* world = EntitiesExt::AutomaticCustomWorldBootstrap::World();

    // Wall-clock time is measured here, in the front end, for the report only.
    std::vector<double> tickMicros;
    tickMicros.reserve(static_cast<std::size_t>(std::max(options.frames, 0)));
    for (int frame = 0; frame < options.frames; ++frame) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(options.fixedDelta);
        const auto t1 = std::chrono::steady_clock::now();
        tickMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }

    nlohmann::json report;
    report["frames"] = options.frames;
    report["game_seconds"] = world ? world->Time().ElapsedTime : 0.0;
    report["systems"] = world ? world->Systems().size() : 0;
    report["entities"] = world ? world->EntityManager().EntityCount() : 0;
    std::sort(tickMicros.begin(), tickMicros.end());
    auto at = [&](double q) {
        if (tickMicros.empty()) return 0.0;
        return tickMicros[static_cast<std::size_t>(q * static_cast<double>(tickMicros.size() - 1))];
    };
    report["tick_us"] = {{"median", at(0.5)}, {"p99", at(0.99)},
                         {"max", tickMicros.empty() ? 0.0 : tickMicros.back()}};
    game.Stop();
    report["errors"] = log::Count(log::Level::Error);

    const std::string text = report.dump(2);
    if (!options.reportPath.empty()) {
        std::ofstream out(options.reportPath);
        if (!out) {
            std::fprintf(stderr, "lotmerge: cannot write the report to %s\n",
                         options.reportPath.c_str());
            return 2;
        }
        out << text << '\n';
    }
    std::printf("%s\n", text.c_str());
    return 0;
}

}  // namespace lotmerge::app
