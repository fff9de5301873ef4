#pragma once
// Plays nothing; remembers the listener volume so that it reads back.

#include "platform/audio/IAudioBackend.h"

namespace lotmerge::audio {

class NullAudioBackend final : public IAudioBackend {
public:
    void SetListenerVolume(float volume) override { _volume = volume; }
    float ListenerVolume() const override { return _volume; }
    VoiceId Play(const Clip&, const PlayParams&) override { return 0; }
    bool IsPlaying(VoiceId) const override { return false; }
    void SetVolume(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void Stop(VoiceId) override {}

private:
    float _volume = 1.0f;
};

}  // namespace lotmerge::audio
