#pragma once
// A sound clip in memory: 16-bit PCM, interleaved when it has two channels. Clips are read
// from WAV files (RIFF, PCM, 16 bits per sample, one or two channels).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lotmerge::audio {

struct Clip {
    std::string Name;        // what counts and messages call it: its path in the content folder
    int SampleRate = 22050;  // frames per second, 8000..96000
    int Channels = 1;        // 1 or 2
    std::vector<std::int16_t> Samples;

    // Frames (one sample per channel).
    std::size_t SampleCount() const {
        return Channels > 0 ? Samples.size() / static_cast<std::size_t>(Channels) : 0;
    }
    double Seconds() const {
        return SampleRate > 0 ? static_cast<double>(SampleCount()) / SampleRate : 0.0;
    }
};

// The clip of a WAV file's bytes; null with `error` saying what is wrong when the bytes are not
// a WAV file the game plays.
std::shared_ptr<const Clip> ReadWav(std::span<const std::uint8_t> bytes, std::string name,
                                    std::string& error);
// The WAV file of a clip (the canonical 44-byte header, then the samples).
std::vector<std::uint8_t> WriteWav(const Clip& clip);

}  // namespace lotmerge::audio
