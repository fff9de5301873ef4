/*
 * Simulates voices against the engine clock without a timer or update step. A voice stores the
 * seconds left and the time they were measured, and each query works out the rest from the clock.
 * Ended voices stay in the map until Stop, so presence there does not mean playing.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace lotmerge::audio {

VoiceId RecordingAudioBackend::Play(const Clip& clip, const PlayParams& params) {
    _plays.push_back({clip.Name, params});
    Voice v;
    const double start =
        clip.SampleRate > 0 ? static_cast<double>(params.StartSample) / clip.SampleRate : 0.0;
    v.length = clip.Seconds() - start;
    v.lastTime = engine::Time::TimeSinceStart();
    v.pitch = params.Pitch;
    v.volume = params.Volume;
    v.loop = params.Loop;
    const VoiceId id = _next++;
    _voices[id] = v;
    return id;
}

// Computes without storing; SetPitch writes the result back. A negative pitch uses up the clip as
// fast as a positive one.
bool RecordingAudioBackend::Advance(const Voice& voice, double& remaining) const {
    const double elapsed = engine::Time::TimeSinceStart() - voice.lastTime;
    remaining = voice.length - elapsed * std::fabs(voice.pitch);
    return voice.loop || remaining > 0.0;
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
    const auto it = _voices.find(voice);
    double remaining = 0.0;
    return it != _voices.end() && Advance(it->second, remaining);
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = volume;
}

void RecordingAudioBackend::SetPitch(VoiceId voice, float pitch) {
    const auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    // Time already played must be charged at the old pitch first. A 2 s clip after 0.5 s at pitch
    // 1 has 1.5 s left, which pitch 2 then plays in 0.75 s.
    double remaining = 0.0;
    Advance(it->second, remaining);
    it->second.length = remaining;
    it->second.lastTime = engine::Time::TimeSinceStart();
    it->second.pitch = pitch;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    _voices.erase(voice);
}

std::size_t RecordingAudioBackend::PlayingCount() const {
    std::size_t n = 0;
    for (const auto& [id, voice] : _voices)
        n += IsPlaying(id) ? 1 : 0;
    return n;
}

float RecordingAudioBackend::VolumeOf(VoiceId voice) const {
    return IsPlaying(voice) ? _voices.at(voice).volume : -1.0f;
}

}  // namespace lotmerge::audio
