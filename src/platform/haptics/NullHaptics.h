#pragma once
// Pulses nothing; remembers the disabled flag so that it reads back.

#include "platform/haptics/IHaptics.h"

namespace lotmerge::haptics {

class NullHaptics final : public IHaptics {
public:
    void SetDisabled(bool disabled) override { _disabled = disabled; }
    bool IsDisabled() const override { return _disabled; }
    void MediumImpact() override {}

private:
    bool _disabled = false;
};

}  // namespace lotmerge::haptics
