#pragma once
// What the game needs from the audio device: voices that play clips, and the global listener
// volume. The desktop front end plugs in a real backend; headless runs and tests keep the null
// one or a recording one.

#include <cstddef>
#include <cstdint>

#include "platform/audio/Clip.h"

namespace lotmerge::audio {

// A playing clip, as the backend knows it; 0 is no voice.
using VoiceId = std::uint64_t;

struct PlayParams {
    float Volume = 1.0f;  // 0..1
    float Pitch = 1.0f;   // playback rate; 0 holds the voice still
    bool Loop = false;
    std::size_t StartSample = 0;  // the frame to start at
    int Priority = 128;           // 0 most important .. 256 least
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Global gain of everything the listener hears: 0 silent .. 1 full.
    virtual void SetListenerVolume(float volume) = 0;
    virtual float ListenerVolume() const = 0;

    // Starts the clip, which must outlive the voice; 0 when it cannot play (no device, every
    // channel busy with more important sounds).
    virtual VoiceId Play(const Clip& clip, const PlayParams& params) = 0;
    // Until the clip has ended (never, when looping) or the voice was stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void Stop(VoiceId voice) = 0;
};

}  // namespace lotmerge::audio
