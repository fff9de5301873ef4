#pragma once
// A backend for tests: keeps every listener volume it was given, in order.

#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace lotmerge::audio {

class RecordingAudioBackend final : public IAudioBackend {
public:
    void SetListenerVolume(float volume) override {
        _volume = volume;
        _volumeChanges.push_back(volume);
    }
    float ListenerVolume() const override { return _volume; }
    const std::vector<float>& VolumeChanges() const { return _volumeChanges; }

private:
    float _volume = 1.0f;
    std::vector<float> _volumeChanges;
};

}  // namespace lotmerge::audio
