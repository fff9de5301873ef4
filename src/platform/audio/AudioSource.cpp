/*
 * Drives one backend voice from stored settings. While _voice is 0 the setters just store their
 * value, and the next Play hands it over.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace lotmerge::audio {

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    PlayParams params;
    params.Volume = _volume;
    params.Pitch = _pitch;
    params.Loop = loop;
    // A start beyond the end is cut to the frame count: 500 in a 300-frame clip becomes 300.
    params.StartSample = std::min(timeSamples, clip->SampleCount());
    params.Priority = priority;
    CountPlay(clip->Name);
    _voice = Backend().Play(*clip, params);
}

void AudioSource::Stop() {
    if (_voice != 0) Backend().Stop(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    return _voice != 0 && Backend().IsPlaying(_voice);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_voice != 0) Backend().SetVolume(_voice, _volume);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (_voice != 0) Backend().SetPitch(_voice, _pitch);
}

}  // namespace lotmerge::audio
