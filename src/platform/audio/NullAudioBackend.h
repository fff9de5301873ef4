#pragma once
// Plays nothing; remembers the listener volume so that it reads back.

#include "platform/audio/IAudioBackend.h"

namespace lotmerge::audio {

class NullAudioBackend final : public IAudioBackend {
public:
    void SetListenerVolume(float volume) override { _volume = volume; }
    float ListenerVolume() const override { return _volume; }

private:
    float _volume = 1.0f;
};

}  // namespace lotmerge::audio
