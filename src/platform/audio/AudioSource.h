#pragma once
// One audio source: a clip with its playback settings, played as one voice of the current
// backend at a time. What the game's audio players and music player hold.

#include <memory>

#include "platform/audio/Audio.h"

namespace lotmerge::audio {

class AudioSource {
public:
    AudioSource() = default;
    ~AudioSource() { Stop(); }
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    std::shared_ptr<const Clip> clip;  // null: nothing to play
    bool loop = false;
    int priority = 128;
    float spatialBlend = 0.0f;    // kept for the event's sake: the game's sounds are flat
    std::size_t timeSamples = 0;  // the frame the next Play starts at

    // Starts the clip from timeSamples (stopping what played before); counted per clip.
    void Play();
    void Stop();
    bool IsPlaying() const;
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);

private:
    VoiceId _voice = 0;
    float _volume = 1.0f;
    float _pitch = 1.0f;
};

}  // namespace lotmerge::audio
