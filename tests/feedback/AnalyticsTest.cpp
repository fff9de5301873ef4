/*
 * Checks the path from game signals to analytics output. The first fixture builds a tracker from
 * JSON with a chosen list of senders, fires Hub signals and reads what a recording sender
 * received, together with the session counts kept in the player profile. The JSON-lines tests call
 * that sender directly and read its files back, covering appending, the size limit and paths that
 * cannot be written. The last test plugs local clients into the service integrations and follows
 * their start-up and callbacks. Profile values, tracker counts and client pointers are global, so
 * they are reset around the tests.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/records/LevelData.h"
#include "feedback/AnalyticsIntegrations.h"
#include "feedback/AnalyticsTracker.h"
#include "feedback/JsonLinesAnalyticsSender.h"
#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/analytics/Clients.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/tweeners/TweenTestSupport.h"

namespace lotmerge::analyticstest {

// Keeps what it was sent, as "<event> <field>=<value> ..." lines.
class RecordingSender : public Analytics::EventSenderAnalytics {
public:
    void Init() override { ++inits; }
    void SendLevelStart(Analytics::LevelAnalyticsData data) override { starts.push_back(data); }
    void SendLevelFinish(Analytics::LevelAnalyticsData data) override { finishes.push_back(data); }
    void SendRateUs(SignalsFramework::RateUsTrackData data) override { rateUs.push_back(data); }
    int inits = 0;
    std::vector<Analytics::LevelAnalyticsData> starts;
    std::vector<Analytics::LevelAnalyticsData> finishes;
    std::vector<SignalsFramework::RateUsTrackData> rateUs;
};

// Fails on each send but not in Init, so it gets through start-up and its failures come from
// events alone.
class ThrowingSender : public Analytics::EventSenderAnalytics {
public:
    void Init() override {}
    void SendLevelStart(Analytics::LevelAnalyticsData) override {
        throw std::runtime_error("service down");
    }
    void SendLevelFinish(Analytics::LevelAnalyticsData) override {
        throw std::runtime_error("service down");
    }
    // Throws an int, which a handler for std::exception does not catch; the tracker has to cope
    // with thrown values of other types as well.
    void SendRateUs(SignalsFramework::RateUsTrackData) override { throw 42; }
};

}  // namespace lotmerge::analyticstest

// Registration ties each class to the type name used in the JSON below. It stands at global scope,
// so the classes are named in full.
LOTMERGE_REGISTER_COMPONENT(lotmerge::analyticstest::RecordingSender, "TestRecordingSender")
LOTMERGE_REGISTER_COMPONENT(lotmerge::analyticstest::ThrowingSender, "TestThrowingSender")

namespace lotmerge::analyticstest {
namespace {

using Profile::PlayerProfile;
using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

// Within this namespace the fixture's name hides the lotmerge::Analytics namespace, so later code
// has to write ::lotmerge::Analytics in full.
class Analytics : public tweentest::TweenWorld {
protected:
    Analytics() {
        // These values are static and outlive a test, so each test starts by clearing them.
        PlayerProfile::SetTotalSessionsPlayed(0);
        PlayerProfile::SetRateUsData({});
        ::lotmerge::Analytics::AnalyticsTracker::ResetCounts();
        // The fixture owns the level because the signal carries only a raw pointer to it, and the
        // tracker may read it after the signal has returned.
        level = std::make_unique<Levels::LevelData>("harbour");
    }
    // A tracker sending to the listed objects ("Rec", "Thrower", or null for a missing entry).
    ::lotmerge::Analytics::AnalyticsTracker& MakeTracker(const std::string& list) {
        // The list is pasted into the JSON as it stands, so a caller writes the quotes and commas
        // itself, as in "Thrower", null, "Rec". An empty string gives a tracker without senders.
        root = &Make(R"({"name": "A", "children": [
            {"name": "Tracker", "components": [{"type": "AnalyticsTracker",
              "fields": {"analytics": [)" +
                     list + R"(]}}]},
            {"name": "Thrower", "components": [{"type": "TestThrowingSender"}]},
            {"name": "Rec", "components": [{"type": "TestRecordingSender"}]}]})");
        Frame(0.0f);  // the senders start
        return Get<::lotmerge::Analytics::AnalyticsTracker>(*root, "Tracker");
    }
    RecordingSender& Rec() { return Get<RecordingSender>(*root, "Rec"); }
    // The index counts from zero while the reported level number counts from one: index 3 is sent
    // as "4".
    void Generated(std::int32_t index) {
        Hub::LevelGenerationCompleted.OnNext({index, level.get()});
    }

    std::unique_ptr<Levels::LevelData> level;
    scene::SceneObject* root = nullptr;
};

// Three loads take the session count from 4 to 7 and the fifth rate-us field from 9 to 12, while
// the other rate-us fields keep their values. Generating, failing and rating add nothing to either
// count.
TEST_F(Analytics, EveryLevelLoadIsOneMoreSessionEvenWithoutSenders) {
    PlayerProfile::SetTotalSessionsPlayed(4);
    PlayerProfile::SetRateUsData({true, true, false, 3, 9, 1700000000});
    MakeTracker("");
    log::CaptureSink logged;
    for (int i = 0; i < 3; ++i)
        SignalExt::Fire(Hub::LoadLevel);
    Generated(0);
    SignalExt::Fire(Hub::LevelFailed);
    Hub::TrackRateUs.OnNext({"user_action", 3});
    EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), 7);
    EXPECT_EQ(PlayerProfile::RateUsData(),
              (Data::RateUs::RateUsData{true, true, false, 3, 12, 1700000000}));
    EXPECT_TRUE(logged.Records().empty());
}

TEST_F(Analytics, AFailingOrMissingSenderIsLoggedAndTheOthersStillHearEveryEvent) {
    MakeTracker(R"("Thrower", null, "Rec")");
    // Capturing starts after MakeTracker has run the first frame, so anything logged during
    // start-up stays out of the error count below.
    log::CaptureSink logged;
    Generated(2);
    SignalExt::Fire(Hub::LevelComplete);
    Hub::TrackRateUs.OnNext({"user_action", 5});
    // Rec is last in the list, so it hears an event only if the tracker carries on after both the
    // throwing sender and the missing entry.
    ASSERT_EQ(Rec().inits, 1);
    ASSERT_EQ(Rec().starts.size(), 1u);
    EXPECT_EQ(Rec().finishes.size(), 1u);
    ASSERT_EQ(Rec().rateUs.size(), 1u);
    EXPECT_EQ(Rec().rateUs[0].ShowReason, "user_action");
    EXPECT_EQ(Rec().rateUs[0].RateResult, 5);
    // Two failures per event: the thrower's and the missing entry's.
    EXPECT_EQ(logged.CountAt(log::Level::Error), 6u);
    const std::string prefix = "lotmerge::Analytics::AnalyticsTracker:: (Tracker) :: Failed to ";
    EXPECT_TRUE(logged.Contains(
        log::Level::Error,
        prefix + "SendLevelStart to Thrower (lotmerge::analyticstest::ThrowingSender). Error: "
                 "service down"));
    // A missing entry has no object or type to name, so the message has nothing between "to" and
    // the full stop.
    EXPECT_TRUE(logged.Contains(log::Level::Error, prefix + "SendLevelStart to . Error: "));
    EXPECT_TRUE(logged.Contains(log::Level::Error, prefix + "SendLevelComplete to Thrower"));
    EXPECT_TRUE(logged.Contains(log::Level::Error, prefix + "SendRateUs to Thrower"));
    // Three entries were tried for this event, yet it counts once.
    EXPECT_EQ(::lotmerge::Analytics::AnalyticsTracker::EventsSent("level_start"), 1u);
}

TEST_F(Analytics, LevelEventsCarryTheLevelTheSessionsTheResultTimeAndProgress) {
    struct Case {
        const char* name;
        bool progressRaised;
        float progress;
        float seconds;
        bool won;
        const char* percent;
        const char* time;
    };
    // Progress is rounded up to whole percent: 0.401 gives 40.1 and so 41. As a float, 0.3 is
    // slightly above 0.3, and a plain round-up after multiplying by 100 would give 31, so the
    // tracker has to allow for that error. Time is cut to whole seconds: 125.9 becomes 125 and 0.5
    // becomes 0.
    const Case cases[] = {
        {"nothing published since start-up", false, 0.0f, 3.0f, true, "0", "3"},
        {"0.401 rounds up", true, 0.401f, 125.9f, true, "41", "125"},
        {"0 stays 0", true, 0.0f, 0.5f, false, "0", "0"},
        {"0.3 is 30, not 31", true, 0.3f, 10.0f, false, "30", "10"},
        {"complete", true, 1.0f, 60.0f, true, "100", "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene drops the previous case's tracker and recorder. Otherwise the old tracker
        // could still be listening and would count the same signals again.
        scene = std::make_unique<scene::Scene>();
        MakeTracker(R"("Rec")");
        // The load signal raises this 8 to 9 before the start event is built, so the event
        // includes the session that is just beginning.
        PlayerProfile::SetTotalSessionsPlayed(8);
        SignalExt::Fire(Hub::LoadLevel);
        // These 5 seconds pass before the level is generated and must not show up in the play
        // time. Only the frame begun after generation counts, so the first case reports 3 and not
        // 8.
        engine::Time::BeginFrame(5.0f);
        Generated(3);
        if (c.progressRaised) Hub::LevelProgressChanged.Fire(c.progress, false);
        engine::Time::BeginFrame(c.seconds);
        SignalExt::Fire(c.won ? Hub::LevelComplete : Hub::LevelFailed);
        ASSERT_EQ(Rec().starts.size(), 1u);
        const auto& start = Rec().starts[0];
        EXPECT_EQ(start.LevelNumber, "4");
        EXPECT_EQ(start.LevelName, "harbour");
        EXPECT_EQ(start.TotalSessionsPlayed, "9");
        // Result, time and progress are not known when a level starts, so they must be left unset
        // and not sent as empty text.
        EXPECT_FALSE(start.CompletionResult || start.PlayTime || start.Progress);
        ASSERT_EQ(Rec().finishes.size(), 1u);
        const auto& end = Rec().finishes[0];
        EXPECT_EQ(end.LevelNumber, "4");
        EXPECT_EQ(end.CompletionResult, c.won ? "win" : "fail");
        EXPECT_EQ(end.Progress, c.percent);
        EXPECT_EQ(end.PlayTime, c.time);
    }
}

// ---- the JSON-lines sender ----

class JsonLines : public tweentest::TweenWorld {
protected:
    JsonLines() {
        // The process id and test name keep test processes that run side by side out of each
        // other's folders. Removing the folder first clears what an interrupted run with the same
        // id may have left.
        dir = std::filesystem::temp_directory_path() /
              ("lotmerge-analytics-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~JsonLines() override { std::filesystem::remove_all(dir); }
    ::lotmerge::Analytics::JsonLinesAnalyticsSender& MakeSender(int maxBytes) {
        scene::SceneObject& o = Make(R"({"name": "J", "components": [
            {"type": "JsonLinesAnalyticsSender", "fields": {"maxBytes": )" +
                                     std::to_string(maxBytes) + "}}]}");
        auto& s = Get<::lotmerge::Analytics::JsonLinesAnalyticsSender>(o);
        // The path is set before the first send, so the events go into the test's own folder.
        s.SetPath(dir / "analytics.jsonl");
        return s;
    }
    // Parsing throws on a line that is not complete JSON, so a broken or half-written line fails
    // the test. A file that cannot be opened gives an empty list.
    static std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::filesystem::path dir;
};

TEST_F(JsonLines, EachEventIsOneLineWithItsFilledParameters) {
    // A limit of 1 MiB is far above what these few events need, so the file is not rolled over
    // here.
    auto& s = MakeSender(1 << 20);
    ::lotmerge::Analytics::LevelAnalyticsData start{"1", "harbour", "2", {}, {}, {}};
    s.SendLevelStart(start);
    s.SendLevelFinish({"1", "harbour", "2", "win", "125", "41"});
    s.SendRateUs({"user_action", 4});
    const auto lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].at("event"), "level_start");
    EXPECT_EQ(lines[0].at("level_number"), "1");
    EXPECT_EQ(lines[0].at("level_name"), "harbour");
    EXPECT_EQ(lines[0].at("level_count"), "2");
    // An unset parameter is left out of the line altogether; it is not written as null or as an
    // empty string.
    EXPECT_FALSE(lines[0].contains("result"));
    EXPECT_EQ(lines[1].at("result"), "win");
    EXPECT_EQ(lines[1].at("time"), "125");
    EXPECT_EQ(lines[1].at("progress"), "41");
    EXPECT_EQ(lines[2].at("event"), "rate_us");
    EXPECT_EQ(lines[2].at("show_reason"), "user_action");
    // The rating stays a JSON number, while the level parameters are written as strings.
    EXPECT_EQ(lines[2].at("rate_result"), 4);
    // A new sender appends to what a previous run wrote.
    scene = std::make_unique<scene::Scene>();
    MakeSender(1 << 20).SendRateUs({"user_action", 0});
    EXPECT_EQ(Lines(dir / "analytics.jsonl").size(), 4u);
}

TEST_F(JsonLines, TheFileIsKeptUnderItsLimitWithOneOlderFile) {
    // The limit of 200 bytes holds only a few of these lines, so twenty sends force the file to
    // roll over several times.
    auto& s = MakeSender(200);
    for (int i = 0; i < 20; ++i)
        s.SendRateUs({"user_action", i});
    const auto size = std::filesystem::file_size(dir / "analytics.jsonl");
    const auto older = std::filesystem::file_size(dir / "analytics.jsonl.1");
    EXPECT_LE(size, 200u);
    EXPECT_LE(older, 200u);
    EXPECT_GT(size, 0u);
    // Counts lines over the sender's whole life, including those already lost when an older file
    // was replaced.
    EXPECT_EQ(s.LinesWritten(), 20u);
    // The newest line is last in the current file; the older file holds the lines just before.
    const auto current = Lines(dir / "analytics.jsonl");
    const auto before = Lines(dir / "analytics.jsonl.1");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(current.back().at("rate_result"), 19);
    // The ratings are the loop's counter, so consecutive numbers across the two files show that no
    // line was lost or doubled at the rollover.
    EXPECT_EQ(before.back().at("rate_result").get<int>() + 1,
              current.front().at("rate_result").get<int>());
    // The older file is replaced at the next rollover and not renamed further, so at most two
    // files remain.
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl.1.1"));
}

TEST_F(JsonLines, AFileThatCannotBeWrittenIsLoggedOnceAndNeverFollowsALink) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> block;
    };
    const Case cases[] = {
        {"a folder at its name",
         [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a link at its name",
         [](const std::filesystem::path& p) {
             std::filesystem::create_symlink(p.parent_path() / "elsewhere", p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's obstacle. For a link this removes the link itself and not
        // what it points to.
        std::filesystem::remove_all(dir / "analytics.jsonl");
        c.block(dir / "analytics.jsonl");
        scene = std::make_unique<scene::Scene>();
        auto& s = MakeSender(1 << 20);
        log::CaptureSink logged;
        // Sends three times and expects a single error, so a path that stays blocked does not fill
        // the log with one message per event.
        for (int i = 0; i < 3; ++i)
            s.SendRateUs({"user_action", i});
        EXPECT_EQ(logged.CountAt(log::Level::Error), 1u);
        EXPECT_TRUE(
            logged.Contains(log::Level::Error, "JsonLinesAnalyticsSender:: Failed to write"));
        EXPECT_EQ(s.LinesWritten(), 0u);
        // The link points to a file that does not exist. Opening it for writing in the usual way
        // would follow the link and create that file, so its absence shows that the link was
        // refused.
        EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
    }
}

// ---- the outside clients ----

TEST_F(Analytics, TheAttributionClientStartsWithItsKeysAndItsCallbacksOnlyLogAndSendOneEvent) {
    analytics::LocalAttributionClient client;
    // The integrations reach their services through these global pointers, so both clients have to
    // be in place before the frame below starts the components.
    analytics::SetAttributionClient(&client);
    analytics::LocalGameAnalyticsClient game;
    analytics::SetGameAnalyticsClient(&game);
    scene::SceneObject& o = Make(R"({"name": "I", "components": [
        {"type": "AnalyticsServiceIntegration"},
        {"type": "AttributionIntegration", "fields": {"devKey": "k1", "appleID": "id9",
         "isDebug": true}}]})");
    Frame(0.0f);
    EXPECT_EQ(game.Initializations(), 1);
    EXPECT_TRUE(client.Debug());
    EXPECT_EQ(client.DevKey(), "k1");
    EXPECT_EQ(client.AppId(), "id9");
    EXPECT_EQ(client.Starts(), 1);
    auto& integration = Get<::lotmerge::Analytics::AttributionIntegration>(o);
    // The integration registers itself as the client's listener, so the client holds a pointer to
    // a component that lives in the scene.
    ASSERT_EQ(client.Listener(), &integration);
    integration.OnConversionDataSuccess("organic");
    integration.OnConversionDataFail("timeout");
    integration.OnAppOpenAttribution("link");
    integration.OnAppOpenAttributionFailure("none");
    // Four callbacks ran, but only the successful conversion sends an event; all four leave a log
    // line, in call order.
    ASSERT_EQ(client.Events().size(), 1u);
    EXPECT_EQ(client.Events()[0].name, "af_integration_success");
    EXPECT_TRUE(client.Events()[0].values.empty());
    EXPECT_EQ(client.LogLines(),
              (std::vector<std::string>{
                  "didReceiveConversionData: organic", "didReceiveConversionDataWithError: timeout",
                  "onAppOpenAttribution: link", "onAppOpenAttributionFailure: none"}));
    // The scene goes first, while both clients still exist and are installed. The clients are
    // locals of this test and the scene belongs to the fixture, so without this step the
    // integrations would outlive the clients they were started with.
    scene.reset();
    analytics::SetAttributionClient(nullptr);
    analytics::SetGameAnalyticsClient(nullptr);
}

}  // namespace
}  // namespace lotmerge::analyticstest
