#pragma once
// Desktop haptics: a short rumble on the first SDL haptic device that can rumble (a game pad).
// Without one, that is logged once when the backend is made and every pulse is skipped.

#include "platform/haptics/IHaptics.h"

struct _SDL_Haptic;

namespace lotmerge::app {

class RumbleHaptics final : public lotmerge::haptics::IHaptics {
public:
    RumbleHaptics();
    ~RumbleHaptics() override;
    RumbleHaptics(const RumbleHaptics&) = delete;
    RumbleHaptics& operator=(const RumbleHaptics&) = delete;

    bool HasDevice() const { return _device != nullptr; }

    void SetDisabled(bool disabled) override;
    bool IsDisabled() const override { return _disabled; }
    void MediumImpact() override;

private:
    _SDL_Haptic* _device = nullptr;
    bool _subsystem = false;
    bool _disabled = false;
};

}  // namespace lotmerge::app
