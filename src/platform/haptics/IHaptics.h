#pragma once
// The haptics interface: a medium impact pulse, and a disabled flag that silences pulses
// (the vibration switch of the settings). The desktop front end logs pulses; tests record them.

namespace lotmerge::haptics {

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void SetDisabled(bool disabled) = 0;
    virtual bool IsDisabled() const = 0;
    // One medium pulse; does nothing while disabled.
    virtual void MediumImpact() = 0;
};

}  // namespace lotmerge::haptics
