// lotmerge-synth [--check] DIR: makes every clip of the game from its recipe. Each
// "NAME.synth.json" under DIR becomes "NAME.wav" beside it. With --check nothing is written:
// it reports every clip that is missing or differs from what its recipe makes (by more than
// one step of a sample, which different maths libraries may round apart).
// Exit status: 0 done (or all clips up to date), 1 a recipe is wrong or a clip is out of date,
// 2 bad usage.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Synth.h"
#include "platform/storage/Files.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".synth.json";

// A clip far past this is not one a recipe made.
constexpr std::size_t kMaxClipBytes = 64u << 20;

// Why the clip on disk is not what the recipe makes; empty when it is.
std::string Differs(const lotmerge::audio::Clip& made, const fs::path& wav) {
    std::error_code ec;
    if (!fs::exists(wav, ec)) return "missing";
    std::vector<std::uint8_t> bytes;
    try {
        bytes = lotmerge::storage::ReadFile(wav, kMaxClipBytes);
    } catch (const lotmerge::storage::FileReadError& e) {
        return e.Reason();
    }
    std::string error;
    const auto clip = lotmerge::audio::ReadWav(bytes, wav.string(), error);
    if (!clip) return error;
    if (clip->SampleRate != made.SampleRate || clip->Channels != made.Channels ||
        clip->Samples.size() != made.Samples.size())
        return "another length or format than the recipe makes";
    for (std::size_t i = 0; i < made.Samples.size(); ++i)
        if (std::abs(clip->Samples[i] - made.Samples[i]) > 1)
            return "other samples than the recipe makes";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes the game's sound clips from their recipes (NAME.synth.json -> NAME.wav)."};
    std::string dir;
    bool check = false;
    app.add_option("DIR", dir, "the folder of recipes (searched recursively)")->required();
    app.add_flag("--check", check, "write nothing; fail when a clip is missing or out of date");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "lotmerge-synth: %s (try --help)\n", e.what());
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "lotmerge-synth: %s: not a folder\n", dir.c_str());
        return 2;
    }
    std::vector<fs::path> recipes;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > kSuffix.size() && name.ends_with(kSuffix))
            recipes.push_back(entry.path());
    }
    std::sort(recipes.begin(), recipes.end());
    int faults = 0;
    for (const fs::path& recipe : recipes) {
        std::string file = recipe.string();
        const fs::path wav = file.substr(0, file.size() - kSuffix.size()) + ".wav";
        lotmerge::audio::Clip clip;
        try {
            std::ifstream in(recipe);
            const auto json = nlohmann::json::parse(in, nullptr, true, true);
            clip = lotmerge::synth::Make(json, wav.filename().string());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
            ++faults;
            continue;
        }
        if (check) {
            const std::string why = Differs(clip, wav);
            if (!why.empty()) {
                std::fprintf(stderr, "%s: %s; remake it with lotmerge-synth %s\n",
                             wav.string().c_str(), why.c_str(), dir.c_str());
                ++faults;
            }
            continue;
        }
        const std::vector<std::uint8_t> bytes = lotmerge::audio::WriteWav(clip);
        try {
            lotmerge::storage::ReplaceFile(wav, bytes);
        } catch (const lotmerge::storage::FileWriteError& e) {
            std::fprintf(stderr, "%s: cannot write: %s\n", wav.string().c_str(), e.what());
            ++faults;
            continue;
        }
        std::printf("%s: %.2f s, %zu bytes\n", wav.string().c_str(), clip.Seconds(), bytes.size());
    }
    if (recipes.empty()) std::printf("%s: no recipes (*.synth.json)\n", dir.c_str());
    return faults == 0 ? 0 : 1;
}
