/*
 * Raises game signals on the static `Hub` and checks what comes out at the far end: recorded
 * clips, haptic pulses, listener volume and the state of the pools. A `FeedbackWorld` must exist
 * before a signal is raised, because its systems and its auto pooler do the answering. Time moves
 * by hand through `Frame` and `Seconds`, so fades and particle lifetimes are counted in steps of
 * 1/60 s. Pools are found by the address of their template, and several tests hold on to a pooled
 * object to prove that the same one comes back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "feedback/FXSystem.h"
#include "feedback/FeedbackWorld.h"
#include "feedback/ParticleObject.h"
#include "feedback/audio/AudioObject.h"
#include "feedback/audio/MusicPlayer.h"
#include "flow/PlayerProfile.h"
#include "frame/Components.h"
#include "frame/Hub.h"

namespace lotmerge::feedbacktest {
namespace {

using SignalsFramework::Hub;

// The `MoveToParkingSpot` component is the sole difference between the two kinds of payer, so a
// road-block sound in one case and not in the other must come from it.
ecs::Entity PaidCar(FeedbackWorld& w, bool onItsWayToASpot) {
    const ecs::Entity e = w.systems.Em().CreateEntity();
    if (onItsWayToASpot) w.systems.Em().AddComponent(e, Movement::MoveToParkingSpot{});
    return e;
}

// One row of the channel table. `raise` takes the world as an argument because the world is built
// inside the loop, after the table. `sounds` is compared as a whole list, so an extra, missing or
// reordered clip fails the row.
struct ChannelCase {
    const char* name;
    std::function<void(FeedbackWorld&)> raise;
    int effects;
    std::vector<std::string> sounds;
    int pulses;
};

TEST(FeedbackChannels, EachChannelGivesItsEffectSoundAndVibration) {
    const auto clip = [](const char* name) { return std::string("audio/clips/") + name + ".wav"; };
    const std::vector<ChannelCase> cases = {
        {"RequestVFX",
         [](FeedbackWorld& w) {
             Hub::RequestVFX.OnNext({w.pooled.Template(kEffect), {3, 0, 4}});
         },
         1,
         {},
         0},
        // A car merge raises the effect first, then the merge.
        {"car merge",
         [](FeedbackWorld& w) {
             Hub::RequestVFX.OnNext({w.pooled.Template(kEffect), {0, 0, 0}});
             Hub::MergedCar.OnNext(nullptr);
         },
         1,
         {clip("car")},
         1},
        {"MergedBuilding",
         [](FeedbackWorld&) { Hub::MergedBuilding.OnNext(nullptr); },
         0,
         {clip("building")},
         1},
        {"RewardHitAt, a car on its way to a spot",
         [](FeedbackWorld& w) {
             Hub::RewardHitAt.OnNext({PaidCar(w, true), {}, {}});
         },
         0,
         {clip("road")},
         0},
        {"RewardHitAt, a visitor",
         [](FeedbackWorld& w) {
             Hub::RewardHitAt.OnNext({PaidCar(w, false), {}, {}});
         },
         0,
         {},
         0},
        // Two payments in one frame: the car's plays the road-block sound, the visitor's not.
        {"two payments in one frame",
         [](FeedbackWorld& w) {
             Hub::RewardHitAt.OnNext({PaidCar(w, true), {}, {}});
             Hub::RewardHitAt.OnNext({PaidCar(w, false), {}, {}});
         },
         0,
         {clip("road")},
         0},
        {"BuildingSpawned",
         [](FeedbackWorld&) { Hub::BuildingSpawned.OnNext({}); },
         0,
         {clip("purchase")},
         0},
        {"DayComplete", [](FeedbackWorld&) { Hub::DayComplete.OnNext({}); }, 0, {clip("day")}, 0},
        {"LevelComplete",
         [](FeedbackWorld&) { Hub::LevelComplete.OnNext({}); },
         0,
         {clip("level")},
         0},
        {"LevelFailed", [](FeedbackWorld&) { Hub::LevelFailed.OnNext({}); }, 0, {}, 0},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row: its recording devices start without plays or pulses, so the
        // expected numbers are totals and not differences.
        FeedbackWorld w;
        c.raise(w);
        // The row is judged after a full frame, so that feedback handled in the tick counts as
        // well as feedback given inside the signal call.
        w.Frame();
        const auto& played = w.systems.System<FX::FXSystem>().EffectsPlayed();
        // The map has no entry until an effect has played, and `at` throws on a missing key, hence
        // the test for empty. An effect counted under another key would also throw here and fail
        // the test.
        EXPECT_EQ(played.empty() ? 0 : played.at("test"), c.effects);
        EXPECT_EQ(w.Sounds(), c.sounds);
        EXPECT_EQ(w.devices.haptics.Pulses(), c.pulses);
    }
}

TEST(FeedbackChannels, AnEffectPlaysAtTheRequestedPlace) {
    FeedbackWorld w;
    Hub::RequestVFX.OnNext({w.pooled.Template(kEffect), {3, 0, 4}});
    w.Frame();
    // The lookup goes by the template's address, so `Template(kEffect)` has to give the same
    // object here as it gave for the request.
    const auto* pool = w.autoPooler->FindPool(w.pooled.Template(kEffect).get());
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->InUseElements.Size(), 1u);
    auto* effect = dynamic_cast<FX::ParticleObject*>(pool->InUseElements.Items().front());
    ASSERT_NE(effect, nullptr);
    // System 0 is "Sparks", the first child in `kEffect`; its `burstCount` of 6 gives the count
    // expected below.
    const particles::ParticleSystem& sparks = *effect->Systems().at(0);
    ASSERT_EQ(sparks.ParticleCount(), 6) << "the burst left on the first frame";
    // At a speed of at most 2, a spark covers about 0.033 in a frame of 1/60 s, so 0.1 leaves some
    // room yet still tells the requested place from the origin, which is 5 away.
    for (const particles::Particle& p : sparks.Particles())
        EXPECT_LT(glm::distance(p.position, glm::vec3(3, 0, 4)), 0.1f);
}

TEST(FeedbackSwitches, SoundAndVibrationSwitchesSilenceAndRestore) {
    FeedbackWorld w;
    Profile::PlayerProfile::SetSoundDisabled(true);
    Profile::PlayerProfile::SetVibroDisabled(true);
    Hub::MergedCar.OnNext(nullptr);
    w.Frame();
    // Muting is global: the sound still plays, to a listener at volume 0.
    EXPECT_EQ(w.devices.audio.ListenerVolume(), 0.0f);
    // The play is still recorded, so a sound started while muted is not lost: it would be heard if
    // the listener's volume came back before its end.
    EXPECT_EQ(w.Sounds().size(), 1u);
    EXPECT_EQ(w.devices.haptics.Pulses(), 0);
    EXPECT_TRUE(w.devices.haptics.IsDisabled());

    // The profile is reached through static calls and not through the world, so the switches are
    // turned back here, both to test the way back and to leave them on for later tests.
    Profile::PlayerProfile::SetSoundDisabled(false);
    Profile::PlayerProfile::SetVibroDisabled(false);
    Hub::MergedCar.OnNext(nullptr);
    w.Frame();
    EXPECT_EQ(w.devices.audio.ListenerVolume(), 1.0f);
    // The total is 1 and not 2: the pulse held back while vibration was off is not made up for
    // later.
    EXPECT_EQ(w.devices.haptics.Pulses(), 1);
    // One volume change per switch, in order. Building the world and playing the sounds add none.
    EXPECT_EQ(w.devices.audio.VolumeChanges(), (std::vector<float>{0.0f, 1.0f}));
}

TEST(FeedbackSwitches, VibrationFollowsTheProfileEvenWhenTheDeviceWasNotTold) {
    FeedbackWorld w;
    Profile::PlayerProfile::SetVibroDisabled(true);
    // This has to follow the profile call, which itself disables the device, as the test above
    // shows. In the other order the device would be off and the profile's own check would go
    // untested.
    w.devices.haptics.SetDisabled(false);  // a device that missed the switch
    Hub::MergedBuilding.OnNext(nullptr);
    // The sum covers pulses the device gave and pulses it suppressed. Zero means that the request
    // was stopped before it reached the device.
    EXPECT_EQ(w.devices.haptics.Pulses() + w.devices.haptics.SuppressedPulses(), 0);
    Profile::PlayerProfile::SetVibroDisabled(false);
}

TEST(FeedbackSounds, NoSoundsUntilTheSettingsAreSupplied) {
    FeedbackWorld w;
    // Takes away the settings that the `FeedbackWorld` constructor supplied. Signals raised in
    // this state must be passed over without a crash.
    w.systems.System<FX::SFXSystem>().SetSettings(nullptr);
    Hub::MergedCar.OnNext(nullptr);
    Hub::DayComplete.OnNext({});
    w.Frame();
    EXPECT_TRUE(w.Sounds().empty());
}

TEST(FeedbackSounds, ThePlayersPoolReusesItsPlayersAndNeverGrowsPastItsLimit) {
    FeedbackWorld w(3);
    const auto* tmpl = w.autoPooler->AudioObjectTemplate.get();
    std::set<const Pooling::IGenericPoolElement*> seen;
    // Besides returning the pool's total, in use plus available, each call adds the players now in
    // use to `seen`. The pool may not exist before the first sound, which counts as size 0.
    const auto poolSize = [&] {
        const Pooling::GenericPool* pool = w.autoPooler->FindPool(tmpl);
        if (!pool) return std::size_t{0};
        for (auto* e : pool->InUseElements.Items())
            seen.insert(e);
        return pool->InUseElements.Size() + pool->AvailableElementsCount();
    };
    // The skip counter is static and may carry counts from earlier tests, so differences are
    // compared.
    const int skippedBefore = Audio::AudioEventExt::SkippedForLimit();
    // No frame runs between the requests, so no player can finish. With a limit of 3, requests 1
    // to 3 play and 4 and 5 are skipped.
    for (int i = 0; i < 5; ++i) {
        Hub::DayComplete.OnNext({});
        EXPECT_LE(poolSize(), 3u);
    }
    EXPECT_EQ(w.devices.audio.PlayingCount(), 3u);
    EXPECT_EQ(Audio::AudioEventExt::SkippedForLimit() - skippedBefore, 2);

    // Once they have finished, the same three play again: none is made anew.
    w.Seconds(kClipSeconds + 0.1);
    // 0.6 s makes 36 frames, and a clip of 0.5 s ends after 30.
    EXPECT_EQ(w.devices.audio.PlayingCount(), 0u);
    for (int i = 0; i < 3; ++i)
        Hub::LevelComplete.OnNext({});
    // This call also records the second round of players, so it must come before `seen.size()` is
    // read. A player made anew would bring `seen` to 4.
    EXPECT_EQ(poolSize(), 3u);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(w.devices.audio.PlayingCount(), 3u);
    EXPECT_EQ(Audio::AudioEventExt::SkippedForLimit() - skippedBefore, 2);
}

TEST(FeedbackSounds, AFadeOutLowersThePlayerAndReturnsItToThePool) {
    FeedbackWorld w;
    Hub::LevelComplete.OnNext({});
    const Pooling::GenericPool* pool =
        w.autoPooler->FindPool(w.autoPooler->AudioObjectTemplate.get());
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->InUseElements.Size(), 1u);
    auto* player = dynamic_cast<Audio::AudioObject*>(pool->InUseElements.Items().front());
    ASSERT_NE(player, nullptr);
    // From its starting volume towards 0, over the event's fade-out time.
    player->DelayedDecommission();
    const float start = player->Source().Volume();
    // Two frames are about 0.033 s, a third of the 0.1 s fade, so the volume must have dropped but
    // not reached 0.
    w.Frame();
    w.Frame();
    EXPECT_LT(player->Source().Volume(), start);
    EXPECT_GT(player->Source().Volume(), 0.0f);
    // Six more frames bring the fade to 8 frames, about 0.133 s, which is past its end.
    w.Seconds(0.1);  // the event's fade-out time
    EXPECT_EQ(pool->InUseElements.Size(), 0u);
    EXPECT_EQ(pool->AvailableElementsCount(), 1u);
    EXPECT_FALSE(player->Source().IsPlaying());
}

TEST(FeedbackEffects, ABurstReturnsItsEffectToThePoolWhenItEnds) {
    FeedbackWorld w;
    const auto tmpl = w.pooled.Template(kEffect);
    Hub::RequestVFX.OnNext({tmpl, {0, 0, 0}});
    const Pooling::GenericPool* pool = w.autoPooler->FindPool(tmpl.get());
    ASSERT_NE(pool, nullptr);
    // Kept for comparison by address at the end, when the pool hands out an effect again.
    Pooling::IGenericPoolElement* effect = pool->InUseElements.Items().front();
    w.Frame();
    // Sweeping by hand shows that a sweep passes over an effect that is still busy.
    w.autoPooler->Sweep();
    EXPECT_FALSE(effect->IsAvailable()) << "its sparks still fly";
    EXPECT_EQ(pool->InUseElements.Size(), 1u);

    // With the frame above this makes 25 frames, about 0.42 s, against a spark lifetime of 0.3 s.
    w.Seconds(0.4);  // past the sparks' lifetime
    // Being available is not yet being back in the pool: `Seconds` does not step the auto pooler,
    // so the effect stays in use until the fixed steps below.
    EXPECT_TRUE(effect->IsAvailable());
    // Reclaimed at the auto pooler's sweep, within MoveBackToPoolEachX seconds of fixed steps.
    for (float t = 0.0f; t <= w.autoPooler->MoveBackToPoolEachX; t += 0.02f)
        w.autoPooler->FixedStep(0.02f);
    EXPECT_EQ(pool->InUseElements.Size(), 0u);
    EXPECT_EQ(pool->AvailableElementsCount(), 1u);
    EXPECT_FALSE(effect->PooledObject().ActiveSelf());

    Hub::RequestVFX.OnNext({tmpl, {1, 0, 1}});
    ASSERT_EQ(pool->InUseElements.Size(), 1u);
    EXPECT_EQ(pool->InUseElements.Items().front(), effect) << "the next request reuses it";
}

TEST(MusicPlayer, FadesBetweenTheTracksOfTheScenes) {
    FeedbackWorld w;
    auto& object = w.pooled.Scene().Instantiate(
        *w.pooled.Template(R"({"name": "Music", "components": [{"type": "MusicPlayer"}]})"));
    auto* music = object.GetComponent<Audio::MusicPlayer>();
    ASSERT_NE(music, nullptr);
    w.Frame();
    EXPECT_EQ(music->CurrentlyPlaying, nullptr) << "its own scene has no track";

    music->OnSceneLoaded("Main");
    w.Seconds(0.6);  // waits, switches at once from silence, then fades in over a second
    ASSERT_NE(music->CurrentlyPlaying, nullptr);
    EXPECT_TRUE(music->Source().IsPlaying());
    EXPECT_GT(music->Source().Volume(), 0.1f);
    EXPECT_LT(music->Source().Volume(), 0.35f);
    // 1.2 s in all, enough for the wait and the one-second fade-in. The volume then rests at the
    // track's own 0.4, not at 1.
    w.Seconds(0.6);
    EXPECT_FLOAT_EQ(music->Source().Volume(), 0.4f);
    EXPECT_FALSE(music->IsSwitching());

    // The same track: it plays on, without a fade.
    const std::size_t plays = w.devices.audio.Plays().size();
    music->OnSceneLoaded("Shop");
    w.Seconds(0.3);
    EXPECT_FLOAT_EQ(music->Source().Volume(), 0.4f);
    // An unchanged number of plays shows that the track was not started again, which the volume
    // alone could not tell.
    EXPECT_EQ(w.devices.audio.Plays().size(), plays);

    // No track: it fades to silence over the fade-out time.
    music->OnSceneLoaded("Quiet");
    w.Seconds(0.5);
    // Halfway through a `trackFadeoutTime` of 1 s, 0.4 has fallen to about 0.2. The tolerance of
    // 0.03 covers about four frames of the fade.
    EXPECT_NEAR(music->Source().Volume(), 0.2f, 0.03f);
    w.Seconds(0.6);
    EXPECT_EQ(music->CurrentlyPlaying, nullptr);
    EXPECT_FALSE(music->Source().IsPlaying());
    EXPECT_EQ(w.devices.audio.Plays().size(), plays);
}

class ParticleObjectTest : public ::testing::Test {
protected:
    // Takes an effect out of the auto pool, as a request would, but hands it to the test directly.
    // The caller gives it back with `Decommission` if the test needs it reused.
    FX::ParticleObject& Take() {
        auto* effect =
            Pooling::PoolingExt::AutoPool<FX::ParticleObject>(w.pooled.Template(kEffect));
        EXPECT_NE(effect, nullptr);
        return *effect;
    }
    FeedbackWorld w;
};

TEST_F(ParticleObjectTest, CommissioningRestoresTheEmissionSwitchesAsAuthored) {
    FX::ParticleObject& effect = Take();
    ASSERT_EQ(effect.Systems().size(), 2u);
    EXPECT_TRUE(effect.Systems()[0]->emissionEnabled);
    EXPECT_FALSE(effect.Systems()[1]->emissionEnabled);
    // Both switches are turned against the template, so a reset that only turned emission on, or
    // only off, would be caught.
    effect.Systems()[0]->emissionEnabled = false;
    effect.Systems()[1]->emissionEnabled = true;
    effect.Decommission();
    FX::ParticleObject& again = Take();
    // Without the same object coming back, the checks below would pass on a fresh copy and prove
    // nothing.
    ASSERT_EQ(&again, &effect);
    EXPECT_TRUE(again.Systems()[0]->emissionEnabled);
    EXPECT_FALSE(again.Systems()[1]->emissionEnabled) << "off in the template, off again";
}

TEST_F(ParticleObjectTest, AnEffectWithParticlesLeftIsNotAvailable) {
    FX::ParticleObject& effect = Take();
    w.Frame();
    particles::ParticleSystem& sparks = *effect.Systems()[0];
    // With the system stopped and its emission off, the living particles are the one thing left
    // that can keep the effect busy.
    sparks.Stop();
    sparks.emissionEnabled = false;
    ASSERT_GT(sparks.ParticleCount(), 0);
    EXPECT_FALSE(effect.IsAvailable());
    sparks.Clear();
    EXPECT_TRUE(effect.IsAvailable());
}

TEST_F(ParticleObjectTest, DecommissionOfAnEffectNotInUseDoesNothing) {
    FX::ParticleObject& effect = Take();
    effect.Decommission();
    const Pooling::GenericPool* pool = w.autoPooler->FindPool(w.pooled.Template(kEffect).get());
    ASSERT_NE(pool, nullptr);
    // Activated by hand while it lies in the pool. A second `Decommission` that did its work would
    // switch the object off again or add it to the available elements twice.
    effect.PooledObject().SetActive(true);
    effect.Decommission();
    EXPECT_TRUE(effect.PooledObject().ActiveSelf());
    EXPECT_EQ(pool->AvailableElementsCount(), 1u);
    EXPECT_EQ(pool->InUseElements.Size(), 0u);
}

TEST_F(ParticleObjectTest, ASoftRetirementGivesEndlessParticlesHalfASecond) {
    FX::ParticleObject& effect = Take();
    effect.SetAsInfinityParticles();
    effect.Emit(glm::vec3(1, 2, 3), glm::vec3(0), false, 4);
    particles::ParticleSystem& sparks = *effect.Systems()[0];
    ASSERT_EQ(sparks.ParticleCount(), 4);
    // Far beyond the authored lifetime of 0.3 s, so the particles survive only because they were
    // made endless.
    w.Seconds(2.0);
    EXPECT_EQ(sparks.ParticleCount(), 4) << "endless particles live on";
    effect.DelayedDecommission();
    EXPECT_FALSE(sparks.emissionEnabled);
    // Stops 0.1 s short of the limit, and the next step goes 0.1 s past it, so the end is pinned
    // down from both sides.
    w.Seconds(FX::ParticleObject::InfDecommissionLifeTime - 0.1);
    EXPECT_EQ(sparks.ParticleCount(), 4);
    w.Seconds(0.2);
    EXPECT_EQ(sparks.ParticleCount(), 0);
    EXPECT_TRUE(effect.IsAvailable());
}

}  // namespace
}  // namespace lotmerge::feedbacktest
