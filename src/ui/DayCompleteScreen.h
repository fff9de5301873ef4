#pragma once
// Shown when a day is complete: "Day N completed!" and the day's reward; Continue credits it
// and starts the next day (LoadNextDay, then GameStarted).

#include "ui/RewardScreen.h"

namespace lotmerge::UI {

class DayCompleteScreen : public RewardScreen {
public:
    DayCompleteScreen() { _titleFormat = "Day {0} completed!"; }
    // ProgressDay as it was when the level was built or the day began.
    std::int32_t DayIndex() const { return _dayIndex; }

    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;
    std::string Title() const override { return FormatNumber(_titleFormat, _dayIndex + 1); }
    void Transition() override;
    std::string_view ScreenName() const override { return "DayCompleteScreen"; }

private:
    std::int32_t _dayIndex = 0;
};

}  // namespace lotmerge::UI
