/*
 * Runs a small state machine, advanced by Step each frame. OnSceneLoaded either starts a fade to
 * silence or leaves a track waiting; WaitStep picks that track up once no fade is running.
 * _lerpToZero marks the fade-out and _switchingToNextTrack the whole change, so the fade-in
 * follows when the first flag clears. The source changes tracks between the two, at silence.
 */
#include "feedback/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "content/ContentSet.h"
#include "content/LoadedContent.h"
#include "platform/engine/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::Audio {

namespace {
double Now() {
    return engine::Time::TimeSinceStart();
}
}  // namespace

void MusicPlayer::ReadFields(scene::FieldReader& fields) {
    const Content::ContentSet* content = Content::LoadedContent::Current();
    Settings = content ? content->MusicSettings() : nullptr;
    if (!Settings)
        throw scene::TemplateError(fmt::format(
            "{}: needs the music settings record \"{}\" ({}/{}.json in the content folder), "
            "which does not exist",
            fields.Place(), MusicSettingsPath, Content::kResourcesFolder, MusicSettingsPath));
}

void MusicPlayer::Awake() {
    // The first player to wake becomes the singleton; later ones leave it in place.
    if (!_instance) _instance = this;
    if (Settings) _fadeOutTime = Settings->TrackFadeoutTime;
    _source.SetVolume(_previousTrackVolume);
}

void MusicPlayer::Start() {
    // The scene that carries the player has loaded.
    const scene::SceneObject* root = &Object();
    // The track is looked up by the name of the topmost object, so the climb goes all the way up.
    while (root->Parent())
        root = root->Parent();
    OnSceneLoaded(root->Name());
}

void MusicPlayer::OnDestroy() {
    _source.Stop();
    if (_instance == this) _instance = nullptr;
}

void MusicPlayer::OnSceneLoaded(const std::string& sceneId) {
    _initialTrackVolume = _previousTrackVolume;
    const AudioEvent* track = Settings ? Settings->GetAudioForCurrentScene(sceneId) : nullptr;
    // A newer scene replaces any track still waiting from an earlier one.
    StopWait();
    if (!track) {
        NextTrack = nullptr;
        _lerpToZero = true;
        _lerpStarted = Now();
        // Cleared so that no fade-in follows the fade to silence.
        _switchingToNextTrack = false;
        return;
    }
    _waiting = track;
    // Lets the next Step look at once instead of after WaitDelay.
    _nextWaitCheck = Now();
}

void MusicPlayer::WaitStep() {
    if (!_waiting || Now() < _nextWaitCheck) return;
    _nextWaitCheck = Now() + WaitDelay;
    if (_switchingToNextTrack || _lerpToZero) return;
    const AudioEvent* track = _waiting;
    StopWait();
    // The comparison waits until fades have ended, because CurrentlyPlaying changes at the end of
    // a fade-out.
    if (track == CurrentlyPlaying) return;
    NextTrack = track;
    _initialTrackVolume = _source.Volume();
    _lerpStarted = Now();
    _nextTrackVolume = track->SampleVolume();
    _switchingToNextTrack = true;
    _lerpToZero = true;
}

void MusicPlayer::Step() {
    WaitStep();
    if (_lerpToZero) {
        _lerpSince = Now() - _lerpStarted;
        _percentageCompleted = static_cast<float>(_lerpSince / _fadeOutTime);
        // From 0.8 with a fade time of 2 seconds, 0.5 seconds in gives 0.8 - 0.8 * 0.25 = 0.6.
        const float volume = _initialTrackVolume + (0.0f - _initialTrackVolume) *
                                                       std::clamp(_percentageCompleted, 0.0f, 1.0f);
        _previousTrackVolume = volume;
        _source.SetVolume(volume);
        // A source that is already silent, as at start-up, changes tracks at once instead of
        // waiting out the fade time.
        if (_percentageCompleted >= 1.0f || std::fabs(volume) < 1e-6f) {
            CurrentlyPlaying = NextTrack;
            _lerpToZero = false;
            // Restarts the clock so that the fade-in begins at 0.
            _lerpStarted = Now();
            _source.Stop();
            if (CurrentlyPlaying) {
                CurrentlyPlaying->Setup(_source, -1);
                _source.Play();
            }
            NextTrack = nullptr;
        }
    } else if (_switchingToNextTrack) {
        _lerpSince = Now() - _lerpStarted;
        _percentageCompleted = static_cast<float>(_lerpSince / _fadeOutTime);
        // Rises from 0 to the volume sampled in WaitStep, over the same time as the fade-out.
        const float volume = _nextTrackVolume * std::clamp(_percentageCompleted, 0.0f, 1.0f);
        _previousTrackVolume = volume;
        _source.SetVolume(volume);
        if (_percentageCompleted >= 1.0f) _switchingToNextTrack = false;
    }
}

}  // namespace lotmerge::Audio

LOTMERGE_REGISTER_COMPONENT(lotmerge::Audio::MusicPlayer, "MusicPlayer");
