/*
 * Turns authored sound events into concrete playback values, drawing pitch, clip and start sample
 * afresh on each setup, and finds the music track of a scene. Volume is drawn separately, since
 * Setup leaves the source's volume alone.
 */
#include "content/audio/AudioEvent.h"

#include "platform/audio/AudioSource.h"
#include "platform/random/Random.h"

namespace lotmerge::Audio {

void SimpleAudioEvent::Setup(audio::AudioSource& source, int excludedIndex) const {
    if (_clips.empty()) {
        source.clip = nullptr;
        return;
    }
    source.loop = _isLooping;
    source.priority = _priority;
    source.spatialBlend = _spatialBlend;
    source.SetPitch(random::Range(_pitch.MinValue, _pitch.MaxValue));
    std::size_t index = 0;
    // A single clip is used even when it is the excluded one. With three clips and index 1
    // excluded the buffer holds 0 and 2, and the draw picks between those.
    if (_clips.size() >= 2) {
        _nonRepeatingBuffer.clear();
        for (int i = 0; i < static_cast<int>(_clips.size()); ++i)
            if (i != excludedIndex) _nonRepeatingBuffer.push_back(i);
        index = static_cast<std::size_t>(_nonRepeatingBuffer[static_cast<std::size_t>(
            random::Range(0, static_cast<int>(_nonRepeatingBuffer.size())))]);
    }
    source.clip = _clips[index];
    source.timeSamples = _randomSampleTime ? static_cast<std::size_t>(random::Range(
                                                 0, static_cast<int>(source.clip->SampleCount())))
                                           : 0;
}

float SimpleAudioEvent::SampleVolume() const {
    return random::Range(_volume.MinValue, _volume.MaxValue);
}

void MusicSettings::OnEnable() {
    _sceneMusic.clear();
    for (const MusicScene& scene : MusicSceneList)
        _sceneMusic.emplace_back(scene.SceneId, scene.MusicTrack.get());
}

// Scans in list order, so the first entry wins when a scene id is listed twice.
const AudioEvent* MusicSettings::GetAudioForCurrentScene(const std::string& sceneId) const {
    for (const auto& [id, track] : _sceneMusic)
        if (id == sceneId) return track;
    return nullptr;
}

}  // namespace lotmerge::Audio
