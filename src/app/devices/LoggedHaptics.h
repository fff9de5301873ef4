#pragma once
// Desktop haptics: a computer cannot vibrate, so each pulse is written to the log instead.

#include "platform/haptics/IHaptics.h"

namespace lotmerge::app {

class LoggedHaptics final : public lotmerge::haptics::IHaptics {
public:
    void SetDisabled(bool disabled) override { _disabled = disabled; }
    bool IsDisabled() const override { return _disabled; }
    void MediumImpact() override;

private:
    bool _disabled = false;
};

}  // namespace lotmerge::app
