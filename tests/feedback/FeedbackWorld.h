#pragma once
// A small world for effects, sounds and vibration: the three feedback systems and the managed
// update loop over the real bootstrap, a scene with an auto pooler whose audio players play on
// a recording backend, recording haptics, and a small content set whose six game sounds are
// short clips named after their sound event ("car", "building", "purchase", "road", "day",
// "level"), each `kClipSeconds` long.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/PooledWorld.h"
#include "common/SystemsWorld.h"
#include "content/ContentFixture.h"
#include "content/settings/Settings.h"
#include "feedback/SFXSystem.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Clip.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "support/pooling/AutoPooler.h"
#include "support/pooling/PoolingExt.h"

namespace lotmerge::feedbacktest {

inline constexpr double kClipSeconds = 0.5;
inline constexpr const char* kAudioObject =
    R"({"name": "AudioObject", "components": [{"type": "AudioObject"}]})";
// Two systems: sparks for a short while, and a second one authored with its emission off.
inline constexpr const char* kEffect = R"({"name": "Fx",
  "components": [{"type": "ParticleObject"}],
  "children": [
    {"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {
       "duration": 0.1, "burstCount": 6, "lifetime": [0.3, 0.3], "speed": [1, 2]}}]},
    {"name": "Idle", "components": [{"type": "ParticleSystem", "fields": {
       "duration": 0.1, "burstCount": 6, "lifetime": [0.3, 0.3], "emission": false}}]}]})";

inline std::string WavText(double seconds, int sampleRate = 8000) {
    audio::Clip clip;
    clip.SampleRate = sampleRate;
    clip.Samples.assign(static_cast<std::size_t>(seconds * sampleRate), 1200);
    const std::vector<std::uint8_t> bytes = audio::WriteWav(clip);
    return {bytes.begin(), bytes.end()};
}

inline Content::MemorySource FeedbackContent() {
    Content::MemorySource source = Content::Testing::SmallContent();
    for (const char* name : {"car", "building", "purchase", "road", "day", "level"}) {
        source.Set(std::string("audio/clips/") + name + ".wav", WavText(kClipSeconds));
        source.Set(std::string("audio/") + name + ".json",
                   std::string(R"({"clips": ["clips/)") + name + R"(.wav"]})");
    }
    // Music: one looping track for the scenes "Main" and "Shop", none for the others.
    source.Set("audio/clips/music.wav", WavText(2.0));
    source.Set("audio/music.json",
               R"({"clips": ["clips/music.wav"], "volume": [0.4, 0.4], "isLooping": true})");
    source.Set("resources/MusicPlayer/MusicPlayerSettings.json", R"({"trackFadeoutTime": 1,
  "musicSceneList": [{"sceneId": "Main", "musicTrack": "music"},
                     {"sceneId": "Shop", "musicTrack": "music"}]})");
    source.Set("settings/sfx.json", R"({"carMerged": "car", "buildingMerged": "building",
  "buildingPurchased": "purchase", "roadBlockReached": "road", "dayComplete": "day",
  "levelComplete": "level"})");
    return source;
}

// The recording devices, plugged in before anything else of the world exists.
struct RecordingDevices {
    RecordingDevices() {
        audio::SetBackend(&audio);
        haptics::SetBackend(&haptics);
        audio::ResetPlayCounts();
        haptics::ResetPulses();
    }
    ~RecordingDevices() {
        audio::SetBackend(nullptr);
        haptics::SetBackend(nullptr);
    }
    audio::RecordingAudioBackend audio;
    haptics::RecordingHaptics haptics;
};

class FeedbackWorld {
public:
    explicit FeedbackWorld(int audioObjectLimit = 4) {
        auto& pooler =
            pooled.Scene().CreateObject("AutoPooler").AddComponent<Pooling::AutoPooler>();
        pooler.AudioObjectTemplate = pooled.Template(kAudioObject);
        pooler.AudioObjectLimit = audioObjectLimit;
        autoPooler = &pooler;
        // What SFXAuthoring does when the scene starts.
        systems.System<FX::SFXSystem>().SetSettings(RuntimeSettings::Settings::SFXSettings());
    }
    FeedbackWorld(const FeedbackWorld&) = delete;
    FeedbackWorld& operator=(const FeedbackWorld&) = delete;

    // One frame: the scene's updates (particles), then the world's tick.
    void Frame(float dt = 1.0f / 60.0f) {
        pooled.Scene().Update(dt);
        systems.Tick(dt);
    }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            Frame();
    }
    // The clips played, in order.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& play : devices.audio.Plays())
            out.push_back(play.Clip);
        return out;
    }

    RecordingDevices devices;
    testing::SystemsWorld systems{
        {"FX.FXSystem", "FX.SFXSystem", "FX.VibroSystem", "UpdateSys.UpdateSystem"}};
    testing::PooledWorld pooled{FeedbackContent()};
    Pooling::AutoPooler* autoPooler = nullptr;
};

}  // namespace lotmerge::feedbacktest
