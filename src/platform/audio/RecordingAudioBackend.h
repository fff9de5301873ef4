#pragma once
// A backend for headless runs and tests: every voice "plays" on the engine's frame clock for
// its clip's length (scaled by its pitch; held while the pitch is 0), so players finish as they
// would on a device. Keeps every play and every listener volume it was given, in order.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace lotmerge::audio {

class RecordingAudioBackend final : public IAudioBackend {
public:
    struct PlayRecord {
        std::string Clip;
        PlayParams Params;
    };

    void SetListenerVolume(float volume) override {
        _volume = volume;
        _volumeChanges.push_back(volume);
    }
    float ListenerVolume() const override { return _volume; }
    VoiceId Play(const Clip& clip, const PlayParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void Stop(VoiceId voice) override;

    const std::vector<float>& VolumeChanges() const { return _volumeChanges; }
    const std::vector<PlayRecord>& Plays() const { return _plays; }
    // Voices still playing now.
    std::size_t PlayingCount() const;
    // The volume a playing voice was last given; -1 when it is not playing.
    float VolumeOf(VoiceId voice) const;

private:
    struct Voice {
        double length = 0.0;    // seconds of clip left at pitch 1
        double lastTime = 0.0;  // clock reading the length was last brought up to date at
        float pitch = 1.0f;
        float volume = 1.0f;
        bool loop = false;
    };
    // Brings the voice's remaining length up to the clock; false when it has ended.
    bool Advance(const Voice& voice, double& remaining) const;

    float _volume = 1.0f;
    std::vector<float> _volumeChanges;
    std::vector<PlayRecord> _plays;
    std::map<VoiceId, Voice> _voices;
    VoiceId _next = 1;
};

}  // namespace lotmerge::audio
