// Sounds, effects and music as content: what loads, and how a missing or unreadable clip,
// effect or music record is reported (the file and the place of the record that names it).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentFixture.h"
#include "content/audio/AudioEvent.h"
#include "content/level/ContentChecks.h"
#include "content/settings/SFXSettings.h"
#include "feedback/FeedbackWorld.h"

namespace lotmerge::Content::Testing {
namespace {

constexpr const char* kMusic = "resources/MusicPlayer/MusicPlayerSettings.json";

// Joins the report into one string with a newline after each line, so that one substring search
// covers the whole report and a failure message can print it. An empty report gives an empty
// string.
std::string AllLines(const Diagnostics& report) {
    std::string out;
    for (const std::string& line : report.Lines())
        out += line + "\n";
    return out;
}

// The working baseline: the small content set plus two clips, a sound event that uses both, and
// sound settings and a music record that name the event. It is returned by value, so a test can
// overwrite or remove files without touching another test's content.
MemorySource WithSounds() {
    MemorySource source = SmallContent();
    source.Set("audio/clips/pop.wav", feedbacktest::WavText(0.2));
    source.Set("audio/clips/pop2.wav", feedbacktest::WavText(0.3, 22050));
    // Clip paths are relative to audio/, so "clips/pop.wav" has to load as audio/clips/pop.wav.
    // The event is called "pop" after its own file under audio/, without the extension. No
    // fade-out is given, which leaves the default for the load test to check.
    source.Set("audio/pop.json", R"({"clips": ["clips/pop.wav", "clips/pop2.wav"],
  "volume": [0.5, 0.6], "pitch": [0.9, 1.1], "delayBeforePlaying": 0.25, "isLooping": true,
  "priority": 10})");
    source.Set("settings/sfx.json", R"({"carMerged": "pop", "dayComplete": "pop"})");
    source.Set(
        kMusic,
        R"({"trackFadeoutTime": 2, "musicSceneList": [{"sceneId": "Main", "musicTrack": "pop"}]})");
    return source;
}

TEST(AudioContent, SoundEventsClipsAndMusicLoad) {
    const LoadResult loaded = ContentLoader::Load(WithSounds());
    ASSERT_TRUE(loaded.Ok()) << AllLines(loaded.Report);
    const auto& sfx = loaded.Records->SFXSettings();
    ASSERT_NE(sfx.CarMerged().Asset, nullptr);
    // Compares pointers, not contents: both settings name "pop" and must share a single loaded
    // object.
    EXPECT_EQ(sfx.CarMerged().Asset, sfx.DayComplete().Asset) << "one event, read once";
    EXPECT_EQ(sfx.BuildingMerged().Asset, nullptr);
    // A cast to a reference throws std::bad_cast when the event is of another type. The null check
    // above must stay an ASSERT, because the pointer is dereferenced here.
    const auto& pop = dynamic_cast<const Audio::SimpleAudioEvent&>(*sfx.CarMerged().Asset);
    ASSERT_EQ(pop.Clips().size(), 2u);
    EXPECT_EQ(pop.Clips()[0]->Name, "audio/clips/pop.wav");
    EXPECT_EQ(pop.Clips()[1]->SampleRate, 22050);
    EXPECT_EQ(pop.Volume().MinValue, 0.5f);
    // 1.1 has no exact binary form, so this exact comparison passes only if the reader rounds to
    // the same float as the literal. 0.5, 0.25 and 2 are exact anyway.
    EXPECT_EQ(pop.Pitch().MaxValue, 1.1f);
    EXPECT_EQ(pop.DelayBeforePlaying(), 0.25f);
    EXPECT_FLOAT_EQ(pop.FadeOutDuration(), 0.1f) << "the default";
    EXPECT_TRUE(pop.IsLooping());
    EXPECT_EQ(pop.Priority(), 10);
    const Audio::MusicSettings* music = loaded.Records->MusicSettings();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->TrackFadeoutTime, 2.0f);
    EXPECT_EQ(music->GetAudioForCurrentScene("Main"), sfx.CarMerged().Asset.get());
    EXPECT_EQ(music->GetAudioForCurrentScene("Lobby"), nullptr);
}

TEST(AudioContent, MissingOrUnreadableSoundsEffectsAndMusicAreReportedWhereTheyAreNamed) {
    // One row lays its files over the sound baseline, replacing those with the same path, and
    // names a piece of text the report must then contain.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> files;
        std::string expected;  // part of one reported line
    };
    // Where a row quotes a position, it is line and column counted from 1. In {"buildingMerged":
    // "gone"} the key fills columns 2 to 17, the colon is at 18 and the value starts at 20, hence
    // sfx.json:1:20. Rows that leave the file or position out check only the rest of the line.
    const std::vector<Case> cases = {
        {"a sound event that does not exist",
         {{"settings/sfx.json", R"({"buildingMerged": "gone"})"}},
         "content/settings/sfx.json:1:20: error: /buildingMerged: no sound event \"gone\""},
        {"a clip that does not exist",
         {{"audio/pop.json", R"({"clips": ["clips/none.wav"]})"}},
         "content/audio/pop.json:1:12: error: /clips/0: no clip content/audio/clips/none.wav"},
        {"a clip that is no WAV file",
         {{"audio/clips/pop.wav", "RIFF? no"}},
         "error: /clips/0: the clip content/audio/clips/pop.wav is unusable: not a WAV file"},
        {"a clip of 8-bit samples",
         {{"audio/clips/pop.wav",
           [] {
               std::string wav = feedbacktest::WavText(0.1);
               // In a plain WAV header, byte 34 is the low byte of the bits-per-sample field.
               // Setting it to 8 changes the declared sample size while the file stays
               // recognisable as WAV, so the loader gets as far as rejecting the sample format.
               wav[34] = 8;
               return wav;
           }()}},
         "is unusable: the samples are format 1 with 8 bits"},
        {"a clip path out of the folder",
         {{"audio/pop.json", R"({"clips": ["../secret.wav"]})"}},
         "/clips/0: expected the path of a WAV file under audio/"},
        {"a sound event that is not JSON",
         {{"audio/pop.json", R"({"clips": [)"}},
         "content/audio/pop.json:1:12: error: malformed JSON"},
        {"an effect template that does not exist",
         {{"records/cars.json", R"({"cars": [{"id": "car_a", "tier": 1, "mergeVFX": "fx/none",
  "nextUpgradeData": "car_b"}, {"id": "car_b", "tier": 2}]})"}},
         "/cars/0/mergeVFX: no template \"fx/none\""},
        {"an effect template that is no effect",
         {{"settings/fx.json", R"({"coinLandedVFX": "post"})"}},
         "/coinLandedVFX: the template \"post\" is no effect: its root object carries no "
         "ParticleObject"},
        {"an effect of the effect settings that does not exist",
         {{"settings/fx.json", R"({"purchaseVFX": "fx/none"})"}},
         "content/settings/fx.json:1:17: error: /purchaseVFX: no template \"fx/none\""},
        {"a music record that is not JSON",
         {{kMusic, "{"}},
         "content/resources/MusicPlayer/MusicPlayerSettings.json:1:2: error: malformed JSON"},
        {"a music track that does not exist",
         {{kMusic, R"({"musicSceneList": [{"sceneId": "Main", "musicTrack": "gone"}]})"}},
         "/musicSceneList/0/musicTrack: no sound event \"gone\""},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so the files of one row cannot leak into the next.
        MemorySource source = WithSounds();
        for (const auto& [file, text] : c.files)
            source.Set(file, text);
        const LoadResult loaded = ContentLoader::Load(source);
        EXPECT_FALSE(loaded.Ok()) << c.name;
        // EXPECT, not ASSERT, lets the remaining rows run after a failure. Only the presence of
        // the text is checked, so further errors in the same report go unnoticed here.
        EXPECT_NE(AllLines(loaded.Report).find(c.expected), std::string::npos)
            << c.name << ":\n"
            << AllLines(loaded.Report);
    }
}

TEST(AudioContent, AMusicPlayerWithoutItsRecordStopsTheScene) {
    MemorySource source = WithSounds();
    source.Remove(kMusic);
    source.Set("scenes/Main.json", R"({"name": "Main", "children": [
  {"name": "Pooling", "components": [{"type": "GenericPooler"}]},
  {"name": "Level", "components": [{"type": "LevelSpawner", "fields": {"levelList": "levelList"}}]},
  {"name": "MusicPlayer", "components": [{"type": "MusicPlayer"}]}]})");
    const LoadResult loaded = ContentLoader::Load(source);
    // The absent music record is no load error: loading succeeds and MusicSettings() is null. It
    // becomes a fault only once a scene holds a MusicPlayer, which CheckScene finds.
    ASSERT_TRUE(loaded.Ok()) << AllLines(loaded.Report);
    EXPECT_EQ(loaded.Records->MusicSettings(), nullptr);
    // A fresh report keeps the lines of the scene check apart from those of the load.
    Diagnostics report;
    Levels::ContentChecks::CheckScene(source, *loaded.Records, report);
    const std::string lines = AllLines(report);
    EXPECT_NE(lines.find("content/scenes/Main.json"), std::string::npos) << lines;
    EXPECT_NE(lines.find("MusicPlayer"), std::string::npos) << lines;
    EXPECT_NE(lines.find("needs the music settings record \"MusicPlayer/MusicPlayerSettings\" "
                         "(resources/MusicPlayer/MusicPlayerSettings.json in the content "
                         "folder), which does not exist"),
              std::string::npos)
        << lines;
}

}  // namespace
}  // namespace lotmerge::Content::Testing
