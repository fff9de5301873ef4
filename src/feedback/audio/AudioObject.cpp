/*
 * Plays sound events on pooled players. PoolPlay takes a player, lets the event set up its source,
 * then calls Initialize and StartUp in that order. UpdateStep handles volume, start delay, pitch
 * and fade-out while the player is registered with the update loop, and _updateRunning mirrors
 * that registration. IsAvailable tells the pool when a player can be taken back.
 */
#include "feedback/audio/AudioObject.h"

#include "platform/engine/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "support/pooling/PoolingExt.h"
#include "support/update/UpdateSystem.h"
#include "support/update/UpdateSystemExt.h"

namespace lotmerge::Audio {

void AudioObject::Initialize(const AudioEvent& ae) {
    _ae = &ae;
    _hasAE = true;
    _startTime = UpdateSys::UpdateSystem::TimeTotal();
    // Kept as the base pitch because UpdateStep overwrites the source's pitch, with 0 during a
    // delay and with a scaled value afterwards. The event must have set up the source before this.
    _pitch = _mimicSource.Pitch();
    _looping = ae.IsLooping();
    _initialVolume = ae.SampleVolume();
}

void AudioObject::StartUp() {
    if (!_updateRunning) {
        _delayBeforePlaying = _ae ? _ae->DelayBeforePlaying() : 0.0f;
        UpdateSys::UpdateSystemExt::StartUpdate(this);
        _updateRunning = true;
    }
    UpdateStep(engine::Time::DeltaTime());
    _mimicSource.Play();
}

void AudioObject::StopRunning() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    _updateRunning = false;
}

void AudioObject::UpdateStep(float dt) {
    const float now = UpdateSys::UpdateSystem::TimeTotal();
    if (_shouldDecommission) {
        const float t = (now - _decommissionTimeStart) / _ae->FadeOutDuration();
        if (t >= 1.0f) {
            // The update is stopped before the hand-back, and the step ends here because the
            // player now belongs to the pool.
            _mimicSource.SetVolume(0.0f);
            StopRunning();
            Decommission();
            return;
        }
        // Interpolates from the volume saved at the start of the fade: from 0.8 with a 2 second
        // fade, 0.5 seconds in gives t = 0.25 and 0.6.
        _initialVolume = _lerpStartVolume + (0.0f - _lerpStartVolume) * t;
    }
    _mimicSource.SetVolume(_initialVolume * (_ae ? _ae->VolumeModifier() : 1.0f) * _volumeModifier);
    if (_delayBeforePlaying > 0.0f) {
        // The source plays but stands still until the delay has passed.
        _mimicSource.SetPitch(0.0f);
        // A delay of 0.5 with steps of 0.2 goes 0.3, 0.1, -0.1, so the fourth step is the first to
        // set the real pitch.
        _delayBeforePlaying -= dt;
        return;
    }
    if (_mimicSource.IsPlaying()) {
        _mimicSource.SetPitch(_pitch * (IgnoreTimeScale ? 1.0f : TimeScale));
    } else {
        StopRunning();
    }
}

void AudioObject::DelayedDecommission() {
    _shouldDecommission = true;
    _lerpStartVolume = _initialVolume;
    _decommissionTimeStart = UpdateSys::UpdateSystem::TimeTotal();
    // The fade is stepped by the update loop: a player that had stopped running would
    // otherwise never fade nor go back.
    if (!_updateRunning) {
        UpdateSys::UpdateSystemExt::StartUpdate(this);
        _updateRunning = true;
    }
}

void AudioObject::Stop() {
    _mimicSource.Stop();
    StopRunning();
}

bool AudioObject::IsAvailable() const {
    // A running looping player is freed only by its limit: started at 100 with a limit of 10, it
    // is available once the time passes 110. With a limit of 0 it stays busy.
    if (_looping && _updateRunning)
        return LoopingDurationTimeLimit > 0.0f &&
               UpdateSys::UpdateSystem::TimeTotal() - _startTime > LoopingDurationTimeLimit;
    return !_mimicSource.IsPlaying() && !_updateRunning;
}

void AudioObject::Commission() {
    _shouldResetTimer = false;
    _volumeModifier = 1.0f;
    Object().SetActive(true);
}

void AudioObject::Decommission() {
    if (!IsCommissioned()) return;
    Object().SetActive(false);
    Object().SetParent(nullptr, true);
    // Commission does not clear this flag; left set, it would make the player's next sound fade
    // out.
    _shouldDecommission = false;
    Pooling::PoolingExt::ReturnToPool(*this);
}

void AudioObject::OnDisable() {
    // An inactive player is silent: a level change that forces every player back ends its
    // sound too.
    _mimicSource.Stop();
    if (_updateRunning) StopRunning();
}

void AudioObject::OnDestroy() {
    // The update loop was given a pointer to this object, so it has to drop it before the object
    // goes away.
    UpdateSys::UpdateSystemExt::Forget(this);
    PoolElement::OnDestroy();
}

AudioObject* AudioEventExt::PoolPlay(const AudioEvent& ae) {
    Pooling::AutoPooler* pooler = Pooling::PoolingExt::AutoPoolerInstance();
    if (!pooler || !pooler->AudioObjectTemplate) return nullptr;
    const auto& tmpl = pooler->AudioObjectTemplate;
    if (Pooling::GenericPool* pool = pooler->FindPool(tmpl.get());
        pool && !pool->HasAvailableElements() &&
        pool->InUseElements.Size() >= static_cast<std::size_t>(pooler->AudioObjectLimit)) {
        // At the limit: players that have finished go back now instead of at the next sweep.
        std::vector<Pooling::IGenericPoolElement*> done;
        // Finished players are collected first, so the in-use list is not being walked while
        // players are handed back.
        for (Pooling::IGenericPoolElement* e : pool->InUseElements.Items())
            if (e->IsAvailable()) done.push_back(e);
        for (Pooling::IGenericPoolElement* e : done)
            e->Decommission();
        if (!pool->HasAvailableElements()) {
            ++_skipped;
            return nullptr;
        }
    }
    AudioObject* player = pooler->TakeFromPool<AudioObject>(tmpl);
    if (!player) return nullptr;
    // A pooled player may still carry a limit from its previous use.
    player->LoopingDurationTimeLimit = 0.0f;
    ae.Setup(player->Source(), -1);
    player->Initialize(ae);
    player->StartUp();
    return player;
}

}  // namespace lotmerge::Audio

LOTMERGE_REGISTER_COMPONENT(lotmerge::Audio::AudioObject, "AudioObject");
