#pragma once
// A pooled audio player: one audio source that plays one sound event at a time, stepped by the
// managed update loop while it has something to do (a delay before playing, a fade-out, a
// pitch that follows the time scale). The auto pooler reclaims it once it has finished.

#include "content/audio/AudioEvent.h"
#include "platform/audio/AudioSource.h"
#include "support/pooling/IGenericPoolElement.h"
#include "support/update/Updatables.h"

namespace lotmerge::Audio {

class AudioObject : public Pooling::PoolElement, public UpdateSys::IUpdatable {
public:
    // Game-wide playback speed that players follow unless they ignore it.
    static inline float TimeScale = 1.0f;

    // Seconds after which a looping player counts as finished (0: never).
    float LoopingDurationTimeLimit = 0.0f;
    bool IgnoreTimeScale = false;

    audio::AudioSource& Source() { return _mimicSource; }
    const audio::AudioSource& Source() const { return _mimicSource; }
    bool UpdateRunning() const { return _updateRunning; }
    const AudioEvent* Event() const { return _ae; }

    // Remembers the event and draws the starting volume (after the event set the source up).
    void Initialize(const AudioEvent& ae);
    // Registers with the update loop, runs one step with the frame delta and starts playing.
    void StartUp();
    // One update step of `dt` seconds.
    void UpdateStep(float dt);
    // Fades out over the event's fade-out time, then goes back to the pool.
    void DelayedDecommission();
    void Stop();

    void OnSystemUpdate(float deltaTime) override { UpdateStep(deltaTime); }

    void Commission() override;
    void Decommission() override;
    bool IsAvailable() const override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopRunning();

    const AudioEvent* _ae = nullptr;
    audio::AudioSource _mimicSource;
    float _volumeModifier = 1.0f;
    float _startTime = 0.0f;
    float _pitch = 1.0f;
    float _decommissionTimeStart = 0.0f;
    float _delayBeforePlaying = 0.0f;
    bool _looping = false;
    float _initialVolume = 1.0f;
    bool _shouldDecommission = false;
    float _lerpStartVolume = 0.0f;
    bool _shouldResetTimer = false;
    bool _hasAE = false;
    bool _updateRunning = false;
};

// Playing sound events on pooled players.
class AudioEventExt {
public:
    // A one-shot playback of the event on a player from the auto pooler (its audio-player
    // template). Null when there is no pooler or template, or when every player of the pool's
    // limit is still busy (the sound is skipped then).
    static AudioObject* PoolPlay(const AudioEvent& ae);
    // Sounds skipped because every player was busy, since start-up.
    static int SkippedForLimit() { return _skipped; }
    static void ResetSkipped() { _skipped = 0; }

private:
    static inline int _skipped = 0;
};

}  // namespace lotmerge::Audio
