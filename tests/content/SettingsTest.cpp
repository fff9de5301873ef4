// Publishing the settings records and indexing their local setting values.

#include <gtest/gtest.h>

#include "content/settings/Settings.h"
#include "content/settings/SettingsManager.h"
#include "platform/log/Log.h"

namespace lotmerge::RuntimeSettings {
namespace {

// Starts from 0 and true, the opposite of what Setup is expected to leave (60 and false), so a
// setter that was not called shows up as a failure.
struct RecordingFrameRate : IFrameRateControl {
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate = framesPerSecond; }
    void SetVSync(bool enabled) override { vSync = enabled; }
    int targetFrameRate = 0;
    bool vSync = true;
};

LocalSettingsData Local(const char* id, float value) {
    LocalSettingsData data;
    data.Id = id;
    data.SettingType = SettingType::Float;
    data.FloatValue = value;
    return data;
}

TEST(SettingsRemoteAdapterTest, TheFirstOfTwoEqualIdsStaysAndTheSecondIsLogged) {
    log::SetConsoleEnabled(false);
    GameSettings settings("game", {Local("speed", 1), Local("other", 2), Local("speed", 3)});
    // Created after the settings object, so the two warnings counted below come from the two
    // PushLocalDefaults calls.
    log::CaptureSink sink;
    settings.PushLocalDefaults();
    settings.PushLocalDefaults();  // rebuilds, so the warning comes once per call

    // Three records with the ids speed, other and speed make two entries; the value 1 rather than
    // 3 below tells which speed stayed.
    ASSERT_EQ(settings.LocalLookup().size(), 2u);
    ASSERT_NE(settings.FetchLocalData("speed"), nullptr);
    EXPECT_EQ(settings.FetchLocalData("speed")->FloatValue, 1.0f);
    EXPECT_EQ(settings.FetchLocalData("missing"), nullptr);
    // Fatal, because the next check indexes Records() and needs an entry there.
    ASSERT_EQ(sink.CountAt(log::Level::Warning), 2u);
    EXPECT_EQ(sink.Records()[0].text,
              "gameContains duplicate of local settings. Id - speed Ignoring.");
    log::SetConsoleEnabled(true);
}

TEST(SettingsManagerTest, SetupSetsTheFrameRatePublishesAndIndexes) {
    // The published pointers are static and outlive a test, so whatever another test left is
    // cleared before IsReady is checked.
    Settings::Reset();
    GameSettings game("game", {Local("a", 1)});
    UISettings ui("ui", {Local("b", 2)});
    MonetizationSettings monetization("monetization", {Local("c", 3)});
    FXSettings fx;
    SFXSettings sfx;
    RecordingFrameRate frameRate;
    SettingsManager manager(game, ui, monetization, fx, sfx, &frameRate);

    // Constructing the manager must publish nothing; the pointers appear once Setup runs.
    EXPECT_FALSE(SettingsManager::IsReady());
    EXPECT_EQ(Settings::GameSettings(), nullptr);
    manager.Setup();

    EXPECT_EQ(frameRate.targetFrameRate, 60);
    EXPECT_FALSE(frameRate.vSync);
    EXPECT_EQ(Settings::GameSettings(), &game);
    EXPECT_EQ(Settings::UISettings(), &ui);
    EXPECT_EQ(Settings::MonetizationSettings(), &monetization);
    EXPECT_EQ(Settings::FXSettings(), &fx);
    EXPECT_EQ(Settings::SFXSettings(), &sfx);
    EXPECT_NE(game.FetchLocalData("a"), nullptr);
    EXPECT_NE(ui.FetchLocalData("b"), nullptr);
    EXPECT_NE(monetization.FetchLocalData("c"), nullptr);
    EXPECT_TRUE(SettingsManager::IsReady());

    // The published pointers refer to this test's local records, so they are cleared before those
    // records are destroyed.
    Settings::Reset();
    EXPECT_FALSE(SettingsManager::IsReady());
    EXPECT_EQ(Settings::SFXSettings(), nullptr);
}

}  // namespace
}  // namespace lotmerge::RuntimeSettings
