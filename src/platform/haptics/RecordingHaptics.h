#pragma once
// Haptics for tests: counts the pulses delivered (and those swallowed while disabled) and keeps
// every disabled flag it was given, in order.

#include <vector>

#include "platform/haptics/IHaptics.h"

namespace lotmerge::haptics {

class RecordingHaptics final : public IHaptics {
public:
    void SetDisabled(bool disabled) override {
        _disabled = disabled;
        _disabledChanges.push_back(disabled);
    }
    bool IsDisabled() const override { return _disabled; }
    void MediumImpact() override { ++(_disabled ? _suppressed : _pulses); }

    int Pulses() const { return _pulses; }
    int SuppressedPulses() const { return _suppressed; }
    const std::vector<bool>& DisabledChanges() const { return _disabledChanges; }

private:
    bool _disabled = false;
    int _pulses = 0;
    int _suppressed = 0;
    std::vector<bool> _disabledChanges;
};

}  // namespace lotmerge::haptics
