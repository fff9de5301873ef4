#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RunBinary.h"

namespace lotmerge::app {
namespace {

using nlohmann::json;
using testing::ReadText;
using testing::RunLotmerge;
using testing::ScratchDir;

struct Saved {
    std::int64_t coins = 0;  // balance and won coins: the next load puts both on the balance
    std::int64_t day = 0;
};

Saved SavedBy(const json& report) {
    return {report.at("soft_currency").get<std::int64_t>() +
                report.at("unallocated_currency").get<std::int64_t>(),
            report.at("progress_day").get<std::int64_t>()};
}

// The bot plays on one profile run after run; some runs are killed (SIGKILL) at a random moment,
// some finish. After each, the profile loads with no error and with at least what the last
// finished run saved: a kill loses at most the run it ends, never what was saved before it.
TEST(CrashSafetyTest, KilledRunsNeverLoseWhatTheLastFinishedRunSaved) {
    ScratchDir dir("kill");
    const std::string data = dir.File("data");
    const std::string report = dir.File("report.json");
    auto botRun = [&](int seed, const std::function<void(pid_t)>& whileRunning) {
        std::filesystem::remove(report);
        return RunLotmerge({"--headless", "--bot", "--seed", std::to_string(seed), "--data-dir",
                            data, "--frames", "3000", "--report", report},
                           {}, whileRunning);
    };

    // One whole run first: how long a run lasts here spreads the kills over its whole length.
    const auto t0 = std::chrono::steady_clock::now();
    const testing::ProcessResult first = botRun(100, {});
    double runMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(first.status, 0) << first.err;
    Saved last = SavedBy(json::parse(ReadText(report)));
    ASSERT_GT(last.coins, 0);

    std::mt19937 rng(21);
    std::uniform_real_distribution<double> moment(0.02, 1.2);
    int killed = 0;
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        const double killAfterMs = moment(rng) * runMs;
        const auto start = std::chrono::steady_clock::now();
        const testing::ProcessResult run = botRun(round, [&](pid_t pid) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(killAfterMs));
            // Not yet reaped: a run that already ended is a zombie, and the signal is lost.
            ::kill(pid, SIGKILL);
        });
        if (run.status == 0) {
            last = SavedBy(json::parse(ReadText(report)));  // it finished, so it saved
            // A first run slowed by a busy machine would push later moments past their runs'
            // ends: the quickest whole run seen sets the scale.
            runMs = std::min(runMs, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
        } else {
            EXPECT_EQ(run.status, 128 + SIGKILL) << run.err;
            ++killed;
        }

        // A one-frame run loads the profile, then saves it again on quitting.
        std::filesystem::remove(report);
        const testing::ProcessResult load =
            RunLotmerge({"--headless", "--data-dir", data, "--frames", "1", "--report", report});
        ASSERT_EQ(load.status, 0) << load.err;
        const json loaded = json::parse(ReadText(report));
        EXPECT_EQ(loaded.at("errors"), 0) << load.err;
        EXPECT_GE(loaded.at("start_soft_currency").get<std::int64_t>(), last.coins);
        EXPECT_GE(loaded.at("progress_day").get<std::int64_t>(), last.day);
        EXPECT_FALSE(std::filesystem::exists(data + "/Data/PlayerData.dat.corrupt"));
        last = SavedBy(loaded);
    }
    // Most moments fall inside a run: the rounds that finished first only add saves.
    EXPECT_GE(killed, 5);
}

}  // namespace
}  // namespace lotmerge::app
