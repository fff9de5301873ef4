#pragma once
// The music: one player in the scene that fades from track to track as scenes load, with the
// track of each scene taken from the music settings record at MusicSettingsPath. A scene
// without a track fades to silence; a scene whose track already plays keeps it.
//
// A scene that carries it needs that record in its content (resources/<path>.json): without
// it the scene does not build.

#include <string>

#include "content/audio/AudioEvent.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace lotmerge::Audio {

class MusicPlayer : public scene::Component {
public:
    static constexpr const char* MusicSettingsPath = MusicSettings::ResourcePath;
    // Seconds between two looks of the wait routine.
    static constexpr float WaitDelay = 0.1f;

    const AudioEvent* CurrentlyPlaying = nullptr;
    const AudioEvent* NextTrack = nullptr;
    const Audio::MusicSettings* Settings = nullptr;

    static MusicPlayer* Singleton() { return _instance; }

    // A scene has loaded: fades over to its track (or to silence).
    void OnSceneLoaded(const std::string& sceneId);
    // One frame of the fades and of the wait routine.
    void Step();

    const audio::AudioSource& Source() const { return _source; }
    bool IsSwitching() const { return _switchingToNextTrack || _lerpToZero; }

    void ReadFields(scene::FieldReader& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void Update(float) override { Step(); }
    void OnDestroy() override;

private:
    void StopWait() { _waiting = nullptr; }
    void WaitStep();

    bool _switchingToNextTrack = false;
    bool _lerpToZero = false;
    double _lerpStarted = 0.0;
    double _lerpSince = 0.0;
    float _percentageCompleted = 0.0f;
    float _initialTrackVolume = 0.0f;
    float _previousTrackVolume = 0.0f;
    float _nextTrackVolume = 0.0f;
    float _fadeOutTime = 1.0f;
    audio::AudioSource _source;
    // The running wait routine: the track it waits to switch to (null: none runs).
    const AudioEvent* _waiting = nullptr;
    double _nextWaitCheck = 0.0;

    static inline MusicPlayer* _instance = nullptr;
};

}  // namespace lotmerge::Audio
