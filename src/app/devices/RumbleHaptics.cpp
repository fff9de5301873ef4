/*
 * Finds a haptic device when constructed, keeps it open for the object's life and plays a fixed
 * rumble on it for each impact. Having no device is a normal state, in which pulses do nothing.
 */
#include "app/devices/RumbleHaptics.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace lotmerge::app {

namespace {
// A medium impact: half strength for a blink.
constexpr float kStrength = 0.5f;
constexpr Uint32 kMilliseconds = 40;
}  // namespace

RumbleHaptics::RumbleHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        _subsystem = true;
        for (int i = 0; i < SDL_NumHaptics() && !_device; ++i) {
            SDL_Haptic* haptic = SDL_HapticOpen(i);
            if (!haptic) continue;
            // A device is kept only if it can rumble and its rumble effect is ready; others are
            // closed and the search goes on.
            if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
                _device = haptic;
            else
                SDL_HapticClose(haptic);
        }
    }
    if (_device)
        log::Info("Haptics:: rumble on {}", SDL_HapticName(0) ? SDL_HapticName(0) : "a device");
    else
        log::Info("Haptics:: no rumble device; vibration is skipped");
}

RumbleHaptics::~RumbleHaptics() {
    // The device is closed before the subsystem it belongs to.
    if (_device) SDL_HapticClose(_device);
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void RumbleHaptics::SetDisabled(bool disabled) {
    _disabled = disabled;
    // Also cuts short a rumble that is already under way.
    if (_disabled && _device) SDL_HapticRumbleStop(_device);
}

void RumbleHaptics::MediumImpact() {
    if (_disabled || !_device) return;
    SDL_HapticRumblePlay(_device, kStrength, kMilliseconds);
}

}  // namespace lotmerge::app
