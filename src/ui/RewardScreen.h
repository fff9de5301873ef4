#pragma once
// What the day-complete and level-won screens share: when shown they add the level's
// completion reward to the profile's unallocated coins and show a title and "+reward"; their
// Continue flies a coin burst, moves the unallocated coins into the balance, counts the
// counter up and, `delayAfterFlightCompletion` seconds later, raises the screen's transition.
// A second Continue (or one while hidden) does nothing.

#include <cstdint>
#include <string>

#include "frame/HubPayloads.h"
#include "platform/rx/Subject.h"
#include "ui/FlightCoinFX.h"
#include "ui/ScreenBase.h"

namespace lotmerge::UI {

class RewardScreen : public ScreenBase {
public:
    std::int32_t CompletionReward() const { return _completionReward; }
    // The level built last.
    const SignalsFramework::LevelMetaData& MetaData() const { return _metaData; }

protected:
    // Subscribes the continue button and the delayed transition; screens call it first.
    void AwakeRewardScreen();
    void Toggle(bool state);
    void ShowAllocateRewards();
    void TakeLevel(const SignalsFramework::LevelMetaData& meta);
    void ReadRewardFields(scene::FieldReader& f, const char* titleText, const char* titleFormat);

    // The title's text with its number filled in.
    virtual std::string Title() const = 0;
    // "DayCompleteScreen" or "WinScreen", for the counts.
    virtual std::string_view ScreenName() const = 0;
    // What Continue leads to, after the delay.
    virtual void Transition() = 0;

    float _delayAfterFlightCompletion = 0.5f;
    scene::Ref<FlightCoinFX> _coinFX;
    scene::Ref<canvas::Text> _titleText;
    std::string _titleFormat;
    scene::Ref<canvas::Text> _rewardValueText;
    scene::Ref<canvas::Button> _continueBtn;
    rx::Subject<rx::Unit> DelayedTransition;
    std::int32_t _completionReward = 0;
    SignalsFramework::LevelMetaData _metaData;

private:
    void SetupInitialState();
    void OnContinueClick();
};

}  // namespace lotmerge::UI
