#pragma once
// The desktop audio device, through SDL2_mixer. When no device opens (no sound card, no
// server; SDL_AUDIODRIVER=dummy in CI also counts as a device) the game goes on silently:
// the backend still keeps the listener volume so that it reads back.

#include "platform/audio/IAudioBackend.h"

namespace lotmerge::app {

class MixerAudioBackend final : public lotmerge::audio::IAudioBackend {
public:
    // Opens the device; never throws. A missing device is logged as a warning.
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool IsOpen() const { return _open; }

    void SetListenerVolume(float volume) override;
    float ListenerVolume() const override { return _volume; }

private:
    bool _open = false;
    bool _subsystem = false;
    float _volume = 1.0f;
};

}  // namespace lotmerge::app
