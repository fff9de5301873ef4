#pragma once
// The desktop audio device, through SDL2_mixer: each voice is a mixer channel playing the
// clip's chunk (made once per clip). When no device opens (no sound card, no server;
// SDL_AUDIODRIVER=dummy in CI also counts as a device) the game goes on silently: the backend
// still keeps the listener volume so that it reads back, and plays nothing.
//
// The mixer has no pitch: a voice at pitch 0 is paused, any other pitch plays at the clip's rate.

#include <array>
#include <map>
#include <memory>

#include "platform/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace lotmerge::app {

class MixerAudioBackend final : public lotmerge::audio::IAudioBackend {
public:
    // Mixer channels: voices that can sound at once.
    static constexpr int kChannels = 24;

    // Opens the device; never throws. A missing device is logged as a warning.
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool IsOpen() const { return _open; }

    void SetListenerVolume(float volume) override;
    float ListenerVolume() const override { return _volume; }
    audio::VoiceId Play(const audio::Clip& clip, const audio::PlayParams& params) override;
    bool IsPlaying(audio::VoiceId voice) const override;
    void SetVolume(audio::VoiceId voice, float volume) override;
    void SetPitch(audio::VoiceId voice, float pitch) override;
    void Stop(audio::VoiceId voice) override;

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
    // The channel a voice plays on while it is still that channel's voice; -1 otherwise.
    int ChannelOf(audio::VoiceId voice) const;
    Mix_Chunk* ChunkFor(const audio::Clip& clip);

    bool _open = false;
    bool _subsystem = false;
    float _volume = 1.0f;
    int _frameBytes = 4;  // bytes of one frame in the device's format
    std::map<const audio::Clip*, ChunkPtr> _chunks;
    // A voice that starts inside its clip plays a view into the clip's chunk (owns no samples).
    std::array<std::unique_ptr<Mix_Chunk>, kChannels> _views;
    std::array<audio::VoiceId, kChannels> _voices{};
    audio::VoiceId _nextVoice = 1;
};

}  // namespace lotmerge::app
