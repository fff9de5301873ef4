/*
 * Drives the rating prompt through button clicks and hub requests and checks the four places where
 * an answer leaves a mark: the tracking signal, the saved profile data, the store page and the
 * screen's own counts. A prompt asked for from the settings is shown and waits for a rating or a
 * dismissal. A request from another screen skips the prompt and goes straight on to the lobby.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Text.h"
#include "platform/store/StorePage.h"
#include "ui/RateUsScreen.h"
#include "ui/UiWorld.h"

namespace lotmerge::uitest {
namespace {

using Profile::PlayerProfile;
using SignalsFramework::Hub;

// The shipped prompt, with a recording store page and a journal of what it tracked.
class RateUs : public UiWorld {
protected:
    // Store page, profile and counts are global, so they are reset before the prompt is made. The
    // tracking subscription is also in place by then and would record anything sent during
    // creation.
    RateUs() {
        store::SetStorePage(&storePage);
        PlayerProfile::SetRateUsData(saved);
        UI::RateUsScreen::ResetCounts();
        subs.Add(Hub::TrackRateUs.Subscribe(
            [this](const SignalsFramework::RateUsTrackData& d) { tracked.push_back(d); }));
        prompt = &Make(ShippedLayout("rate_us.json"));
        Frame(kEighth);
    }
    // The hub and the store hold on to this fixture through the captured this and the page
    // pointer, so both are released before the members go away.
    ~RateUs() override {
        subs.Dispose();
        store::SetStorePage(nullptr);
    }
    UI::RateUsScreen& Screen() { return Get<UI::RateUsScreen>(*prompt); }
    canvas::Button& Button(std::string_view path) {
        return Get<canvas::Button>(*prompt, std::string("Root/Card/") + std::string(path));
    }
    // Takes an index from 0, while the objects are named from Star1.
    bool Lit(int star) {
        return Get<UI::StarButton>(*prompt, "Root/Card/Stars/Star" + std::to_string(star + 1))
            .State();
    }
    std::string LitStars() {
        std::string s;
        for (int i = 0; i < 5; ++i)
            s += Lit(i) ? '*' : '.';
        return s;
    }
    bool Shown() { return Screen().IsShown(); }
    void FromSettings() {
        // The flags decide the path: this pair shows the prompt, while the reverse pair in the
        // last test leads to the lobby.
        Hub::ShowRateUs.OnNext({true, false});
        Frames(24, kEighth);  // the whole show animation
    }

    // Mostly non-zero values, so that an unwanted reset of the saved data shows up in the
    // comparisons.
    Data::RateUs::RateUsData saved{false, true, false, 2, 7, 1700000000};
    store::RecordingStorePage storePage;
    std::vector<SignalsFramework::RateUsTrackData> tracked;
    rx::CompositeDisposable subs;
    scene::SceneObject* prompt = nullptr;
};

TEST_F(RateUs, StarsLightUpToTheChosenOneAndOnlyAChosenStarEnablesRating) {
    FromSettings();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(LitStars(), ".....");
    EXPECT_FALSE(Button("Rate").Interactable());
    EXPECT_FLOAT_EQ(Get<canvas::Text>(*prompt, "Root/Card/Rate/Label").Color().a, 0.3f);
    // Calls the handler directly, past the disabled button, so the handler has to check for a
    // missing choice itself.
    Screen().OnRatePressed();  // nothing chosen: nothing happens
    EXPECT_TRUE(tracked.empty());
    EXPECT_TRUE(Shown());

    EXPECT_TRUE(Button("Stars/Star3").Click());
    EXPECT_EQ(LitStars(), "***..");
    EXPECT_TRUE(Button("Rate").Interactable());
    EXPECT_FLOAT_EQ(Get<canvas::Text>(*prompt, "Root/Card/Rate/Label").Color().a, 1.0f);
    // Choosing a lower star puts out the ones above it.
    EXPECT_TRUE(Button("Stars/Star1").Click());
    EXPECT_EQ(LitStars(), "*....");
    EXPECT_TRUE(Button("Stars/Star5").Click());
    EXPECT_EQ(LitStars(), "*****");
    // Asking again from the settings clears the stars.
    FromSettings();
    EXPECT_EQ(LitStars(), ".....");
    // -1 stands for no star chosen.
    EXPECT_EQ(Screen().LastSelectedIndex(), -1);
}

TEST_F(RateUs, ARatingIsTrackedOnceAndOnlyFiveStarsOpenTheStorePage) {
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(stars);
        tracked.clear();
        storePage.requests.clear();
        // The previous rating changed the saved data, so each pass starts again from the same
        // state.
        PlayerProfile::SetRateUsData(saved);
        Raises<rx::Unit> lobby(Hub::RequestLobbyTransition);
        FromSettings();
        ASSERT_TRUE(Button("Stars/Star" + std::to_string(stars)).Click());
        ASSERT_TRUE(Button("Rate").Click());
        ASSERT_EQ(tracked.size(), 1u);
        EXPECT_EQ(tracked[0].ShowReason, "user_action");
        EXPECT_EQ(tracked[0].RateResult, stars);
        EXPECT_EQ(storePage.requests, stars == 5 ? std::vector<std::string>{"com.lotmerge.game"}
                                                 : std::vector<std::string>{});
        Data::RateUs::RateUsData expected = saved;
        // Any rating sets this flag, even one star; the other fields keep their values.
        expected.RateUsDeniedCompletely = true;
        EXPECT_EQ(PlayerProfile::RateUsData(), expected);
        Frames(4, kEighth);  // the fade-out
        EXPECT_FALSE(Shown());
        // A prompt opened from the settings closes without asking for the lobby.
        EXPECT_EQ(lobby.count, 0);
        EXPECT_EQ(tracked.size(), 1u);
    }
    // The counts are not cleared inside the loop, so they cover all five passes. The stars array
    // is indexed by the rating, with 0 for a dismissal.
    EXPECT_EQ(UI::RateUsScreen::Counts().shown, 5u);
    EXPECT_EQ(UI::RateUsScreen::Counts().answered, 5u);
    EXPECT_EQ(UI::RateUsScreen::Counts().stars[5], 1u);
}

TEST_F(RateUs, ADismissalIsTrackedOnceAsZeroAndChangesNoSavedData) {
    FromSettings();
    // A star is chosen first to show that dismissing reports 0, not the 4 that was lit.
    Button("Stars/Star4").Click();
    ASSERT_TRUE(Button("NoThanks").Click());
    Frames(4, kEighth);
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].ShowReason, "user_action");
    EXPECT_EQ(tracked[0].RateResult, 0);
    EXPECT_EQ(PlayerProfile::RateUsData(), saved);
    EXPECT_TRUE(storePage.requests.empty());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(UI::RateUsScreen::Counts().stars[0], 1u);
}

TEST_F(RateUs, AScreensRequestNeverShowsThePromptAndLeadsToTheLobbyOnce) {
    // The second pass has the prompt already open, so the request must also close it.
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore);
        if (shownBefore) FromSettings();
        ASSERT_EQ(Shown(), shownBefore);
        Raises<rx::Unit> lobby(Hub::RequestLobbyTransition);
        Hub::ShowRateUs.OnNext({false, true});
        EXPECT_FALSE(Shown());  // at once, no fade
        EXPECT_EQ(lobby.count, 1);
        Frames(24, kEighth);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(lobby.count, 1);
    }
    // Closing the prompt this way is no answer, so nothing is tracked. The one showing counted
    // below comes from the settings in the second pass.
    EXPECT_TRUE(tracked.empty());
    EXPECT_EQ(UI::RateUsScreen::Counts().shown, 1u);
}

}  // namespace
}  // namespace lotmerge::uitest
