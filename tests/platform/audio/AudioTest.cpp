/*
 * Checks the WAV reader and writer against each other and against damaged input, then checks how
 * long an AudioSource's voice plays. Tone makes the clips for both halves. The playback tests
 * install a RecordingAudioBackend, which lists each play with its parameters, and move engine time
 * by hand, so a voice ends by simulated time and no test has to wait.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Clip.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Time.h"

namespace lotmerge::audio {
namespace {

// Fills the clip with a rising ramp that wraps: sample 0 is -32768, sample 1 is -32731, and sample
// 1772 starts again at -32740. Neighbouring samples differ, so lost, shifted or swapped channel
// samples show up in a comparison.
Clip Tone(int rate, int channels, std::size_t frames) {
    Clip clip;
    clip.Name = "tone";
    clip.SampleRate = rate;
    clip.Channels = channels;
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i)
        clip.Samples.push_back(static_cast<std::int16_t>(static_cast<int>(i * 37 % 65536) - 32768));
    return clip;
}

// The stereo case holds 2000 values but SampleCount is 1000, as it counts frames, not single
// values. The name comes from ReadWav's argument, so "tone" does not survive the trip.
TEST(Wav, ReadsWhatItWrites) {
    for (const auto& [rate, channels] : {std::pair{8000, 1}, std::pair{44100, 2}}) {
        const Clip clip = Tone(rate, channels, 1000);
        std::string error;
        const auto read = ReadWav(WriteWav(clip), "again", error);
        ASSERT_NE(read, nullptr) << error;
        EXPECT_EQ(read->SampleRate, rate);
        EXPECT_EQ(read->Channels, channels);
        EXPECT_EQ(read->Samples, clip.Samples);
        EXPECT_EQ(read->SampleCount(), 1000u);
        EXPECT_DOUBLE_EQ(read->Seconds(), 1000.0 / rate);
        EXPECT_EQ(read->Name, "again");
    }
}

TEST(Wav, SkipsChunksItDoesNotKnow) {
    std::vector<std::uint8_t> bytes = WriteWav(Tone(22050, 1, 10));
    // A "LIST" chunk of odd length (padded) between the format and the samples.
    const std::vector<std::uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Byte 36 is where the data chunk starts: 12 bytes of RIFF header, then 8 + 16 of format
    // chunk. The size stored in the RIFF header is not updated, so the reader has to accept that
    // too.
    bytes.insert(bytes.begin() + 36, extra.begin(), extra.end());
    std::string error;
    const auto read = ReadWav(bytes, "x", error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->SampleCount(), 10u);
}

TEST(Wav, RejectsWhatItCannotPlay) {
    const std::vector<std::uint8_t> good = WriteWav(Tone(22050, 1, 10));
    // Overwrites bytes in a copy of the good file without changing its length; the patch must fit,
    // as memcpy checks nothing.
    const auto with = [&](std::size_t at, std::vector<std::uint8_t> patch) {
        std::vector<std::uint8_t> b = good;
        std::memcpy(b.data() + at, patch.data(), patch.size());
        return b;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // Offsets are those of the plain 44-byte header, with little-endian values: A0 0F is 0x0FA0,
    // or 4000 Hz. The data size 0xFFFF claims 65535 bytes where 20 follow, and the file cut to 30
    // bytes ends inside the format chunk, which should reach byte 36.
    const std::vector<Case> cases = {
        {"empty", {}, "not a WAV file"},
        {"not RIFF", with(0, {'R', 'I', 'F', 'X'}), "not a WAV file"},
        {"8-bit samples", with(34, {8, 0}), "16-bit PCM"},
        {"float samples", with(20, {3, 0}), "16-bit PCM"},
        {"six channels", with(22, {6, 0}), "6 channels"},
        {"4 kHz", with(24, {0xA0, 0x0F, 0, 0}), "sample rate 4000"},
        {"data longer than the file", with(40, {0xFF, 0xFF, 0, 0}), "runs past the end"},
        {"no samples", with(40, {0, 0, 0, 0}), "no samples"},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 30),
         "runs past the end"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ReadWav(c.bytes, "x", error), nullptr) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

class RecordingBackendTest : public ::testing::Test {
protected:
    // Time, the backend and the play counts are shared by the whole process, so each test starts
    // them afresh.
    void SetUp() override {
        engine::Time::Reset();
        SetBackend(&backend);
        ResetPlayCounts();
    }
    // Runs before the fixture's members are destroyed, so the audio code never keeps a pointer to
    // a dead backend.
    void TearDown() override { SetBackend(nullptr); }
    void Advance(double seconds) {
        // Steps in frames of 10 ms; adding 0.5 rounds to the nearest count, so 0.6 s gives 60
        // frames even if the product falls just short.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i)
            engine::Time::BeginFrame(0.01f);
    }
    RecordingAudioBackend backend;
};

// At 0.6 s the double-speed voice (0.5 s long) is over. At 1.2 s the normal one is too, while the
// held one has played only 0.6 s; at 1.7 s it has run out as well. The looping voice passes its
// end but still counts as one play, hence 4.
TEST_F(RecordingBackendTest, AVoicePlaysForItsClipsLengthAtItsPitch) {
    auto clip = std::make_shared<const Clip>(Tone(1000, 1, 1000));  // 1 s
    AudioSource normal, fast, held, looping;
    for (AudioSource* s : {&normal, &fast, &held, &looping})
        s->clip = clip;
    fast.SetPitch(2.0f);
    held.SetPitch(0.0f);
    looping.loop = true;
    for (AudioSource* s : {&normal, &fast, &held, &looping})
        s->Play();
    Advance(0.6);
    EXPECT_TRUE(normal.IsPlaying());
    EXPECT_FALSE(fast.IsPlaying());
    held.SetPitch(1.0f);  // held still until now
    Advance(0.6);
    EXPECT_FALSE(normal.IsPlaying());
    EXPECT_TRUE(held.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());
    Advance(0.5);
    EXPECT_FALSE(held.IsPlaying());
    looping.Stop();
    EXPECT_FALSE(looping.IsPlaying());
    EXPECT_EQ(PlaysPerClip().at("tone"), 4);
    EXPECT_EQ(backend.Plays().size(), 4u);
}

TEST_F(RecordingBackendTest, ASourceStartsWhereItIsToldAndKeepsItsVolume) {
    AudioSource source;
    source.clip = std::make_shared<const Clip>(Tone(1000, 1, 1000));
    source.timeSamples = 800;
    source.SetVolume(1.5f);
    source.Play();
    EXPECT_EQ(backend.Plays().back().Params.StartSample, 800u);
    EXPECT_EQ(backend.Plays().back().Params.Volume, 1.0f) << "clamped";
    // Starting at sample 800 of 1000 leaves 200 samples, or 0.2 s at 1000 Hz, so 0.25 s is enough
    // to finish.
    Advance(0.25);
    EXPECT_FALSE(source.IsPlaying()) << "a fifth of the clip was left";
    AudioSource silent;
    silent.Play();
    EXPECT_FALSE(silent.IsPlaying());
    EXPECT_EQ(backend.Plays().size(), 1u) << "a source without a clip plays nothing";
}

}  // namespace
}  // namespace lotmerge::audio
