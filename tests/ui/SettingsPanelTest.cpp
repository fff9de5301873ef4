/*
 * Runs the shipped settings drop-down against a real profile stored in a scratch folder. Tests
 * click its buttons or raise Hub channels, let the tweens settle, and then check the open state,
 * the scales, the switch images and the profile flags. The profile, the data folder override and
 * the Hub are static, so the fixture points storage at its own folder before loading and undoes
 * this at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/audio/Audio.h"
#include "platform/canvas/Button.h"
#include "platform/engine/Time.h"
#include "platform/storage/DataFolder.h"
#include "ui/SettingsPanel.h"
#include "ui/UiWorld.h"

namespace lotmerge::uitest {
namespace {

using Profile::PlayerProfile;
using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

// The shipped drop-down in a scratch data folder.
class Settings : public UiWorld {
protected:
    Settings() {
        // Process id and test name keep runs in parallel from sharing a folder.
        dir = std::filesystem::temp_directory_path() /
              ("lotmerge-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // The override comes before Init, so that the profile is loaded from the empty scratch
        // folder and not from the usual one.
        storage::DataFolder::SetOverride(dir);
        PlayerProfile::ResetOnReload();
        PlayerProfile::Init();
        MakePanel();
    }
    ~Settings() override {
        // The profile is dropped while the override still holds; only then is the folder released
        // and deleted.
        PlayerProfile::ResetOnReload();
        storage::DataFolder::ClearOverride();
        std::filesystem::remove_all(dir);
    }
    void MakePanel() {
        settings = &Make(ShippedLayout("settings.json"));
        Frame(kEighth);
    }
    UI::Widgets::SettingsPanel& Panel() { return Get<UI::Widgets::SettingsPanel>(*settings); }
    canvas::Button& Button(std::string_view path) { return Get<canvas::Button>(*settings, path); }
    bool Active(std::string_view path) { return settings->Find(path)->ActiveSelf(); }
    bool PanelOpen() { return Active("Panel"); }
    float ButtonScale() { return settings->Find("Button")->GetTransform().LocalScale().x; }
    // Eight frames are one second, well beyond the 0.2 s the panel takes to open.
    void Settle() { Frames(8, kEighth); }

    std::filesystem::path dir;
    scene::SceneObject* settings = nullptr;
};

TEST_F(Settings, ASecondTapDuringTheOpeningIsIgnoredAndTheNextOneCloses) {
    EXPECT_FALSE(PanelOpen());
    EXPECT_FLOAT_EQ(settings->Find("Panel/Sound")->GetTransform().LocalScale().x, 0.0f);
    ASSERT_TRUE(Button("Button").Click());
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(Panel().IsTweening());
    // Half of the opening, so the next tap lands while the tween is still running.
    Frame(0.1f);
    Button("Button").Click();  // within the 0.2 s opening
    Settle();
    EXPECT_TRUE(Panel().IsActive());
    EXPECT_TRUE(PanelOpen());
    EXPECT_FLOAT_EQ(settings->Find("Panel")->GetComponent<canvas::RectTransform>()->SizeDelta().y,
                    250.0f);
    EXPECT_FLOAT_EQ(settings->Find("Panel/Sound")->GetTransform().LocalScale().x, 1.0f);
    // The rate-us row is never offered.
    EXPECT_FALSE(Active("Panel/RateUs"));
    // With the tween over, the same button closes the panel again.
    Button("Button").Click();
    Settle();
    EXPECT_FALSE(Panel().IsActive());
    EXPECT_FALSE(PanelOpen());
    EXPECT_FLOAT_EQ(settings->Find("Panel/Sound")->GetTransform().LocalScale().x, 0.0f);
}

TEST_F(Settings, TheButtonHidesForADayAndComesBackAfterItWithThePanelClosed) {
    struct Case {
        const char* name;
        // The channel that ends the day in this case; each of the four must bring the button back.
        rx::Subject<rx::Unit>* end;
    };
    const Case cases[] = {{"day complete", &Hub::DayComplete},
                          {"level complete", &Hub::LevelComplete},
                          {"level failed", &Hub::LevelFailed},
                          {"back to the lobby", &Hub::RequestLobbyTransition}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is opened first, so that GameStarted has something to close. This also proves
        // that the button works again after the previous case.
        Button("Button").Click();
        Settle();
        ASSERT_TRUE(Panel().IsActive());
        SignalExt::Fire(Hub::GameStarted);
        Settle();
        EXPECT_FALSE(Panel().IsActive());
        EXPECT_FALSE(PanelOpen());
        EXPECT_FALSE(Button("Button").Interactable());
        EXPECT_FLOAT_EQ(ButtonScale(), 0.0f);
        // Click reports false here because the button is not interactable, not merely scaled to
        // nothing.
        EXPECT_FALSE(Button("Button").Click());
        SignalExt::Fire(*c.end);
        Settle();
        EXPECT_TRUE(Button("Button").Interactable());
        EXPECT_FLOAT_EQ(ButtonScale(), 1.0f);
        EXPECT_FALSE(PanelOpen());
    }
}

TEST_F(Settings, TheSwitchesFlipTheProfileAndFollowTheirChannel) {
    struct Case {
        const char* path;
        std::function<bool()> disabled;
        rx::Subject<bool>* channel;
    };
    const Case cases[] = {
        {"Panel/Sound", [] { return PlayerProfile::SoundDisabled(); }, &Hub::SoundDisabled},
        {"Panel/Vibration", [] { return PlayerProfile::VibroDisabled(); }, &Hub::VibroDisabled}};
    // The switches are children of the panel, which is inactive while closed.
    Button("Button").Click();
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = c.path;
        ASSERT_FALSE(c.disabled());
        EXPECT_TRUE(Active(path + "/On"));
        EXPECT_FALSE(Active(path + "/Off"));
        ASSERT_TRUE(Button(path).Click());
        EXPECT_TRUE(c.disabled());
        EXPECT_FALSE(Active(path + "/On"));
        EXPECT_TRUE(Active(path + "/Off"));
        // The image follows the channel, whoever raises it.
        c.channel->OnNext(false);
        EXPECT_TRUE(Active(path + "/On"));
        // Each case leaves its channel at true, so sound is still disabled when the listener
        // volume is read after the loop.
        c.channel->OnNext(true);
        EXPECT_TRUE(Active(path + "/Off"));
    }
    EXPECT_FLOAT_EQ(audio::ListenerVolume(), 0.0f);
    // Subscribed just before the click, so the count covers this press alone.
    Raises<rx::Unit> restore(Hub::RestorePurchases);
    Button("Panel/Restore").Click();
    EXPECT_EQ(restore.count, 1);
}

TEST_F(Settings, TheSwitchesSurviveASaveAndALoad) {
    Button("Button").Click();
    Settle();
    Button("Panel/Sound").Click();
    engine::Time::BeginFrame(kEighth);
    PlayerProfile::SaveData();
    // Forgetting the values in memory forces Init to take the flags from the saved file.
    PlayerProfile::ResetOnReload();
    PlayerProfile::Init();
    EXPECT_TRUE(PlayerProfile::SoundDisabled());
    EXPECT_FALSE(PlayerProfile::VibroDisabled());
    // Replacing the scene destroys the old panel and leaves `settings` dangling until MakePanel
    // assigns it again.
    scene = std::make_unique<scene::Scene>();
    MakePanel();
    // The new panel has to show the stored state from its first frame, without a press on the
    // switch.
    EXPECT_TRUE(Active("Panel/Sound/Off"));
    EXPECT_FALSE(Active("Panel/Sound/On"));
    EXPECT_TRUE(Active("Panel/Vibration/On"));
}

}  // namespace
}  // namespace lotmerge::uitest
