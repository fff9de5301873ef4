/*
 * Runs the soak script as a separate process, first to play the game and then only to check saved
 * reports. The first run leaves a JSON report, which is parsed once and serves as the good sample.
 * Each case changes a copy of it, writes it to disk and expects the script to refuse it with a
 * matching message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "RunBinary.h"

namespace lotmerge::app {
namespace {

using nlohmann::json;
using testing::ReadText;
using testing::RunProgram;
using testing::ScratchDir;

const std::string kSoak = std::string(LOTMERGE_SOURCE_DIR) + "/scripts/soak";

// A short soak of the real game passes; the same report, bent in one way each, fails with the
// fault named.
TEST(SoakCheckTest, ARealRunPassesAndEachBentReportFailsWithItsFault) {
    ScratchDir dir("soak");
    // The run's files are kept in the scratch folder because the report is read from there
    // afterwards.
    const testing::ProcessResult run = RunProgram(
        kSoak, {"3", "--seed", "2", "--binary", LOTMERGE_BINARY, "--keep", dir.File("run")});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("soak: every check holds"), std::string::npos) << run.out;
    const json good = json::parse(ReadText(dir.File("run/soak.json")));
    ASSERT_GE(good.at("days").size(), 3u);

    // Faults may repeat: coins credited and the final balance are bent separately, and either one
    // must upset the same sum.
    const struct {
        const char* fault;
        std::function<void(json&)> bend;
    } cases[] = {
        {"coins do not add up",
         [](json& r) { r["coins_credited"] = r["coins_credited"].get<int>() + 1; }},
        {"coins do not add up",
         [](json& r) { r["soft_currency"] = r["soft_currency"].get<int>() - 5; }},
        {"rewards:", [](json& r) { r["rewards_credited"] = r["rewards_credited"].get<int>() + 1; }},
        {"rewards:", [](json& r) { r["hub_events"]["RewardHitAt"] = 0; }},
        {"reward coins:",
         [](json& r) { r["reward_coins_credited"] = r["reward_coins_paid"].get<int>() * 2; }},
        {"days completed", [](json& r) { r["days_completed"] = 2; }},
        {"error lines logged", [](json& r) { r["errors"] = 1; }},
        {"entities grew",
         [](json& r) {
             json& days = r["days"];
             days.push_back(days.back());
             // Doubling plus 10 gives growth even from zero: 100 entities become 210, 0 become 10.
             days.back()["entities"] = days.back()["entities"].get<int>() * 2 + 10;
         }},
        {"pool_in_use grew",
         [](json& r) {
             json& days = r["days"];
             // Each added day copies the one before it, so the rise accumulates: +40, +80, +120
             // over the last real day.
             for (int i = 0; i < 3; ++i) {
                 days.push_back(days.back());
                 days.back()["pool_in_use"] = days.back()["pool_in_use"].get<int>() + 40;
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // A fresh copy per case keeps one bend from leaking into the next.
        json bent = good;
        c.bend(bent);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the script opens it.
        std::ofstream(dir.File("bent.json")) << bent.dump();
        const testing::ProcessResult checked =
            RunProgram(kSoak, {"3", "--check", dir.File("bent.json")});
        EXPECT_EQ(checked.status, 1) << checked.out << checked.err;
        EXPECT_NE(checked.out.find(std::string("soak: FAILED: ")), std::string::npos);
        EXPECT_NE(checked.out.find(c.fault), std::string::npos) << checked.out;
    }
    // The unbent report, written out the same way, must pass, which shows that the bends and not
    // the rewriting cause the failures.
    std::ofstream(dir.File("same.json")) << good.dump();
    EXPECT_EQ(RunProgram(kSoak, {"3", "--check", dir.File("same.json")}).status, 0);
}

}  // namespace
}  // namespace lotmerge::app
