#pragma once
// Sound events: authored records that say how a sound plays (its clips, volume and pitch
// ranges, delay, fade-out, looping, priority), and the music settings that give each scene its
// track. Loaded from "audio/<path>.json"; the clips are WAV files under audio/.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRecord.h"
#include "platform/audio/Clip.h"

namespace lotmerge::audio {
class AudioSource;
}
namespace lotmerge::Content {
class LoadContext;
}

namespace lotmerge::Audio {

struct RangedFloat {
    float MinValue = 0.0f;
    float MaxValue = 0.0f;
};

class AudioEvent : public Content::ContentRecord {
public:
    explicit AudioEvent(std::string name) : ContentRecord(std::move(name)) {}

    float DelayBeforePlaying() const { return _delayBeforePlaying; }
    float FadeOutDuration() const { return _fadeOutDuration; }
    bool RandomSampleTime() const { return _randomSampleTime; }
    bool IsLooping() const { return _isLooping; }
    int Priority() const { return _priority; }
    float SpatialBlend() const { return _spatialBlend; }
    const std::string& AudioMixerGroup() const { return _audioMixerGroup; }
    float VolumeModifier() const { return 1.0f; }

    // Prepares the source to play this event, avoiding the clip at `excludedIndex` (-1: none)
    // when there is a choice.
    virtual void Setup(audio::AudioSource& source, int excludedIndex) const = 0;
    // A starting volume drawn from the event's range.
    virtual float SampleVolume() const = 0;

protected:
    friend class Content::LoadContext;

    float _delayBeforePlaying = 0.0f;
    float _fadeOutDuration = 0.1f;  // seconds, > 0
    bool _randomSampleTime = false;
    bool _isLooping = false;
    int _priority = 128;
    float _spatialBlend = 0.0f;
    std::string _audioMixerGroup;
};

class SimpleAudioEvent final : public AudioEvent {
public:
    using AudioEvent::AudioEvent;

    const std::vector<std::shared_ptr<const audio::Clip>>& Clips() const { return _clips; }
    const RangedFloat& Volume() const { return _volume; }
    const RangedFloat& Pitch() const { return _pitch; }

    void Setup(audio::AudioSource& source, int excludedIndex) const override;
    float SampleVolume() const override;

private:
    friend class Content::LoadContext;

    std::vector<std::shared_ptr<const audio::Clip>> _clips;
    RangedFloat _volume{0.95f, 1.0f};
    RangedFloat _pitch{1.0f, 1.0f};
    // Scratch for choosing a clip: every index but the excluded one.
    mutable std::vector<int> _nonRepeatingBuffer;
};

struct MusicScene {
    std::string SceneId;
    std::shared_ptr<const AudioEvent> MusicTrack;
};

// The record at the resource path "MusicPlayer/MusicPlayerSettings".
class MusicSettings final : public Content::ContentRecord {
public:
    static constexpr const char* ResourcePath = "MusicPlayer/MusicPlayerSettings";

    explicit MusicSettings(std::string name) : ContentRecord(std::move(name)) {}

    float TrackFadeoutTime = 1.0f;  // seconds
    std::vector<MusicScene> MusicSceneList;

    // Builds the scene lookup (the list may not change afterwards).
    void OnEnable();
    // The track registered for the scene id, or null.
    const AudioEvent* GetAudioForCurrentScene(const std::string& sceneId) const;

private:
    std::vector<std::pair<std::string, const AudioEvent*>> _sceneMusic;
};

}  // namespace lotmerge::Audio
