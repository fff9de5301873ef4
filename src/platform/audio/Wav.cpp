/*
 * Converts between WAV bytes and clips in memory. ReadWav walks the chunks, remembers the format
 * chunk and builds the clip at the first data chunk, skipping chunks it does not know. WriteWav
 * emits a fixed header followed by the samples. Both go through small helpers that handle
 * little-endian values byte by byte, so neither the host's byte order nor the alignment of the
 * buffer matters.
 */
#include <fmt/format.h>

#include <cstring>

#include "platform/audio/Clip.h"

namespace lotmerge::audio {

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// A chunk's four-letter name for messages; bytes that are not printable show as '?'.
std::string TagText(const std::uint8_t* p) {
    std::string tag(4, '?');
    for (int i = 0; i < 4; ++i)
        if (p[i] >= 0x20 && p[i] < 0x7f) tag[static_cast<std::size_t>(i)] = static_cast<char>(p[i]);
    return tag;
}

// The array of five is four letters and the terminator, which is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

std::shared_ptr<const Clip> ReadWav(std::span<const std::uint8_t> bytes, std::string name,
                                    std::string& error) {
    const std::size_t size = bytes.size();
    const std::uint8_t* data = bytes.data();
    // Twelve bytes hold the RIFF tag, a size and the WAVE tag. The size field is not checked; the
    // real buffer size bounds the walk.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return nullptr;
    }
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t at = 12;
    // Chunks are walked with every length checked against what is left.
    while (at + 8 <= size) {
        const std::uint8_t* chunk = data + at;
        const std::size_t length = U32(chunk + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= size, so the subtraction cannot wrap, whereas
        // adding an untrusted length to body could on a 32-bit size_t.
        if (length > size - body) {
            error = fmt::format("chunk \"{}\" at byte {} runs past the end of the file",
                                TagText(chunk), at);
            return nullptr;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 16 of the body; longer format chunks are
            // accepted and their extra bytes skipped.
            if (length < 16) {
                error = "the format chunk is too short";
                return nullptr;
            }
            format = U16(data + body);
            channels = U16(data + body + 2);
            rate = U32(data + body + 4);
            bits = U16(data + body + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The checks below and the frame size need the format values, so the format chunk has
            // to come first.
            if (!haveFormat) {
                error = "the sample data comes before the format chunk";
                return nullptr;
            }
            if (format != 1 || bits != 16) {
                error =
                    fmt::format("the samples are format {} with {} bits; the game plays 16-bit PCM",
                                format, bits);
                return nullptr;
            }
            if (channels != 1 && channels != 2) {
                error = fmt::format("{} channels; the game plays mono or stereo", channels);
                return nullptr;
            }
            if (rate < 8000 || rate > 96000) {
                error = fmt::format("sample rate {} Hz is outside 8000..96000", rate);
                return nullptr;
            }
            const std::size_t frameBytes = 2u * channels;
            if (length < frameBytes) {
                error = "the clip has no samples";
                return nullptr;
            }
            auto clip = std::make_shared<Clip>();
            clip->Name = std::move(name);
            clip->SampleRate = static_cast<int>(rate);
            clip->Channels = channels;
            // Rounds down to whole frames, so a trailing partial frame is dropped. Ten bytes of
            // stereo at 4 bytes per frame give 2 frames, which is 4 samples.
            const std::size_t samples = (length / frameBytes) * channels;
            clip->Samples.resize(samples);
            for (std::size_t i = 0; i < samples; ++i)
                clip->Samples[i] = static_cast<std::int16_t>(U16(data + body + 2 * i));
            return clip;
        }
        // A 5-byte body at 20 puts the next chunk at 26. If the last chunk lacks its pad byte, the
        // position lands one past the end and the loop simply stops.
        at = body + length + (length & 1u);  // chunks are padded to even lengths
    }
    error = haveFormat ? "no sample data" : "no format chunk";
    return nullptr;
}

std::vector<std::uint8_t> WriteWav(const Clip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.Samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the format chunk,
    // 8 for the data chunk's header, then the data. Ten mono samples are 20 bytes, so 56 is
    // written and the file is 64 bytes long.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(clip.Channels));
    Put32(out, static_cast<std::uint32_t>(clip.SampleRate));
    Put32(out, static_cast<std::uint32_t>(clip.SampleRate * clip.Channels * 2));
    Put16(out, static_cast<std::uint16_t>(clip.Channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : clip.Samples)
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace lotmerge::audio
