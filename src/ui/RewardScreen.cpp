/*
 * Pays a level's completion reward in two stages: showing the screen adds it to the unallocated
 * coins, and Continue moves those into the balance. TakeLevel has to run before
 * ShowAllocateRewards, which uses the reward it stored. _isActive lets one showing be continued
 * once, and DelayedTransition carries the click on to the derived screen's Transition.
 */
#include "ui/RewardScreen.h"

#include "content/records/LevelData.h"
#include "flow/CoinLedger.h"
#include "flow/PlayerProfile.h"
#include "platform/engine/Saturating.h"
#include "platform/rx/Delay.h"
#include "platform/scene/FieldReader.h"
#include "ui/StringCache.h"

namespace lotmerge::UI {

using Profile::PlayerProfile;

void RewardScreen::AwakeRewardScreen() {
    OnClick(_continueBtn, [this] { OnContinueClick(); });
    Disposables().Add(rx::Delay(DelayedTransition, _delayAfterFlightCompletion)
                          .Subscribe([this](const rx::Unit&) { Transition(); }));
    SetRootActive(false);
}

void RewardScreen::TakeLevel(const SignalsFramework::LevelMetaData& meta) {
    _metaData = meta;
    // Without level data the reward is zero and the screen shows "+0".
    _completionReward = meta.LevelData ? meta.LevelData->CompletionReward() : 0;
}

void RewardScreen::Toggle(bool state) {
    if (state) {
        // Counts only the change from hidden to shown; showing an active screen again just
        // refreshes its texts and button.
        if (!_isActive) ScreenCounts::CountShown(ScreenName());
        SetupInitialState();
        DoB();
    } else {
        DoA();
    }
    _isActive = state;
}

void RewardScreen::SetupInitialState() {
    SetInteractable(_continueBtn, true);
    SetText(_titleText, Title());
    SetText(_rewardValueText, "+" + StringCache::CachedString(_completionReward));
}

void RewardScreen::ShowAllocateRewards() {
    // The sum stops at the limit of the 64-bit type instead of wrapping round.
    PlayerProfile::SetUnallocatedCurrency(engine::SaturatingAdd<std::int64_t>(
        PlayerProfile::UnallocatedCurrency(), _completionReward));
    Toggle(true);
}

void RewardScreen::OnContinueClick() {
    if (!_isActive) return;
    SetInteractable(_continueBtn, false);
    _isActive = false;
    if (FlightCoinFX* fx = _coinFX.Get()) fx->DoAnimation();
    // Takes everything unallocated, not just this level's reward: 30 left from before plus 50 now
    // gives 80. The amount is read before AddUnallocatedCurrency moves it, and the counter starts
    // last so that it aims at the updated profile.
    Profile::CoinLedger::Credit(PlayerProfile::UnallocatedCurrency());
    PlayerProfile::AddUnallocatedCurrency();
    if (SoftCurrencyPanel* panel = _softCurrencyPanel.Get()) panel->AnimateFromCurrentToProfile();
    DelayedTransition.OnNext(rx::Unit{});
}

void RewardScreen::ReadRewardFields(scene::FieldReader& f, const char* titleText,
                                    const char* titleFormat) {
    ReadScreenFields(f);
    f.Read("delayAfterFlightCompletion", _delayAfterFlightCompletion);
    f.Read("coinFX", _coinFX);
    f.Read(titleText, _titleText);
    f.Read(titleFormat, _titleFormat);
    f.Read("rewardValueText", _rewardValueText);
    f.Read("continueBtn", _continueBtn);
}

}  // namespace lotmerge::UI
