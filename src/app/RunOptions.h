#pragma once
// What one run of `lotmerge` was asked to do, as read from its command line.

#include <cstdint>
#include <optional>
#include <string>

#include "app/script/PointerScript.h"

namespace lotmerge::app {

struct RunOptions {
    static constexpr int kDefaultHeadlessFrames = 600;

    bool headless = false;
    std::string dataDir;     // empty: the platform's data folder
    std::string contentDir;  // --content; else the game's own (root/ContentLocation.h)
    std::uint64_t seed = 1;
    std::optional<std::int32_t> level;  // --level: this level of the list, a fresh day
    std::optional<int> frames;          // headless: 600 unless given; window: until closed
    float fixedDelta = 1.0f / 60.0f;    // seconds per headless frame
    std::optional<PointerScript> script;
    bool autostart = false;
    bool bot = false;  // an automatic player feeds the pointer (app/Bot.h)
    std::string screenshotPath;
    std::optional<int> screenshotFrame;  // 0-based; the last frame of the run unless given
    std::string reportPath;
    // --until CHANNEL[:N] (empty: none) and --then-frames K.
    std::string untilChannel;
    std::uint64_t untilCount = 1;
    int thenFrames = 0;
    std::string checksumsPath;  // headless: a checksum line of the world after every frame

    // Frames the run lasts; nullopt = until the window closes.
    std::optional<int> FrameLimit() const {
        if (frames) return frames;
        if (headless) return kDefaultHeadlessFrames;
        return std::nullopt;
    }
};

}  // namespace lotmerge::app
