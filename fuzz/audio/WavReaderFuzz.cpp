// Any bytes: the WAV reader accepts them as a clip or says why not. A clip it accepts writes
// back to a file that reads again as the same clip.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/audio/Clip.h"

using namespace lotmerge;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto clip = audio::ReadWav(std::span<const std::uint8_t>(data, size), "fuzz", error);
    if (!clip) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto again = audio::ReadWav(audio::WriteWav(*clip), "fuzz", error);
    if (!again || again->Samples != clip->Samples || again->SampleRate != clip->SampleRate ||
        again->Channels != clip->Channels)
        std::abort();
    return 0;
}
