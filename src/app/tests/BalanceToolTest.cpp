/*
 * Runs the scripts/balance program as a child process and judges it by its exit status, its error
 * output and the files it leaves in a scratch folder. The first test recomputes the summary's
 * figures from the single run reports, then feeds those reports to the summary step again. The
 * second gives it a damaged copy of the content and expects it to stop before a summary is
 * written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunBinary.h"

namespace lotmerge::app {
namespace {

using nlohmann::json;
using testing::ReadText;
using testing::RunProgram;
using testing::ScratchDir;

const std::string kBalance = std::string(LOTMERGE_SOURCE_DIR) + "/scripts/balance";

// Takes its own copy of the arguments so that the paths of the two built binaries can be appended
// after those of the test.
testing::ProcessResult Balance(std::vector<std::string> args) {
    args.insert(args.end(), {"--binary", LOTMERGE_BINARY, "--check-binary", LOTMERGE_CHECK_BINARY});
    return RunProgram(kBalance, args);
}

// Two levels, two seeds each, two game minutes a run: every run keeps its report, and the
// summary's figures are those of the reports.
TEST(BalanceToolTest, ASmallRunSummarisesEachLevelFromItsRunsReports) {
    ScratchDir dir("balance");
    const testing::ProcessResult run = Balance({"--levels", "0,2", "--runs", "2", "--minutes", "2",
                                                "--jobs", "2", "--out", dir.File("out")});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const json summary = json::parse(ReadText(dir.File("out/summary.json")));
    // Two levels with two seeds each make 2 * 2 = 4 runs.
    EXPECT_EQ(summary.at("runs"), 4);
    ASSERT_EQ(summary.at("levels").size(), 2u);
    for (const json& level : summary.at("levels")) {
        const int index = level.at("level_index");
        SCOPED_TRACE(index);
        EXPECT_EQ(level.at("seeds"), json::array({1, 2}));
        std::int64_t credited = 0;
        std::size_t longest = 0;
        for (int seed : {1, 2}) {
            const json report =
                json::parse(ReadText(dir.File("out/reports/level-" + std::to_string(index) +
                                              "-seed-" + std::to_string(seed) + ".json")));
            EXPECT_EQ(report.at("start_level_index"), index);
            EXPECT_EQ(report.at("seed"), seed);
            // A game minute is 3600 frames, so two minutes are 7200.
            EXPECT_EQ(report.at("frames"), 2 * 3600);
            credited += report.at("coins_credited").get<std::int64_t>();
            // Runs of one level may differ in their number of days; per_day must reach as far as
            // the longest of them.
            longest = std::max(longest, report.at("days").size());
        }
        // Dividing by 2.0 keeps the half: 5 coins over two runs are 2.5, where integer division
        // would give 2.
        EXPECT_DOUBLE_EQ(level.at("coins_credited").at("mean").get<double>(), credited / 2.0);
        EXPECT_EQ(level.at("per_day").size(), longest);
        // Stops here on an empty list, because indexing a const json array out of range is
        // undefined.
        ASSERT_GT(longest, 0u);
        const json& first = level.at("per_day")[0];
        EXPECT_LE(first.at("coins").at("min").get<double>(),
                  first.at("coins").at("mean").get<double>());
        EXPECT_LE(first.at("coins").at("mean").get<double>(),
                  first.at("coins").at("max").get<double>());
        const std::string chart = ReadText(dir.File("out/level-" + std::to_string(index) + ".svg"));
        // rfind with position 0 matches only at the start of the text, so this is a "starts with"
        // test.
        EXPECT_EQ(chart.rfind("<svg ", 0), 0u);
        EXPECT_NE(chart.find("</svg>"), std::string::npos);
    }

    // The summary step merges reports from any folders: the same runs twice count twice.
    std::filesystem::create_directories(dir.File("elsewhere/deeper"));
    // The copies keep their file names and lie one folder below the one named on the command line,
    // so the merge has to search subfolders and must not drop equal names: 4 + 4 = 8 runs.
    std::filesystem::copy(dir.File("out/reports"), dir.File("elsewhere/deeper"),
                          std::filesystem::copy_options::recursive);
    const testing::ProcessResult merged = RunProgram(
        kBalance,
        {"summary", dir.File("out/reports"), dir.File("elsewhere"), "--out", dir.File("merged")});
    ASSERT_EQ(merged.status, 0) << merged.out << merged.err;
    EXPECT_EQ(json::parse(ReadText(dir.File("merged/summary.json"))).at("runs"), 8);
}

TEST(BalanceToolTest, ContentThatDoesNotLoadStopsItWithTheCheckersLines) {
    ScratchDir dir("balance-broken");
    std::filesystem::copy(std::string(LOTMERGE_SOURCE_DIR) + "/content", dir.File("content"),
                          std::filesystem::copy_options::recursive);
    // The closing brace is missing, so the file is not valid JSON whatever its list names.
    dir.Write("content/records/levels.json", "{ \"levelList\": [\"no_such_level\"] ");
    const testing::ProcessResult run =
        Balance({"--runs", "1", "--content", dir.File("content"), "--out", dir.File("out")});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("levels.json:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("does not load"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/summary.json")));
}

}  // namespace
}  // namespace lotmerge::app
