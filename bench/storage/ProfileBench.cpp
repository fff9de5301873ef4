/*
 * Times the trip between a PlayerData value and its save-file bytes, first in memory and then
 * through a real file. Each benchmark runs with argument 0 for the typical profile and any other
 * value, here 1, for the large one. Profiles are built outside the timed loop, and the size and
 * throughput are reported after it. The disk benchmarks share one scratch path, so each run
 * creates the folder and removes it when done.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "SampleProfiles.h"
#include "flow/PlayerDataFormat.h"
#include "platform/storage/Files.h"
#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"

namespace lotmerge::benchstorage {
namespace {

using Profile::PlayerData;
using Profile::PlayerDataFormat;

std::vector<std::uint8_t> Encode(const PlayerData& d) {
    return storage::nrbf::Write(PlayerDataFormat::ToGraph(d));
}

PlayerData Decode(std::span<const std::uint8_t> bytes) {
    return PlayerDataFormat::FromGraph(storage::nrbf::Read(bytes, PlayerDataFormat::Limits));
}

PlayerData ProfileFor(const benchmark::State& state) {
    return state.range(0) == 0 ? TypicalProfile() : LargeProfile();
}

void SetLabel(benchmark::State& state, std::size_t bytes) {
    state.SetLabel(std::string(state.range(0) == 0 ? "typical" : "large") + ", " +
                   std::to_string(bytes) + " bytes");
    // Total bytes over the whole run, which the library turns into bytes a second; call this after
    // the loop, when the iteration count is final.
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

// PlayerData to the bytes of the save file, in memory.
void BM_EncodeProfile(benchmark::State& state) {
    const PlayerData d = ProfileFor(state);
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = Encode(d);
        // Kept outside the loop's scope because the bytes are gone when the iteration ends.
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    SetLabel(state, size);
}
BENCHMARK(BM_EncodeProfile)->Arg(0)->Arg(1);

// Save-file bytes to PlayerData with every check of the strict reader.
void BM_DecodeProfile(benchmark::State& state) {
    const auto bytes = Encode(ProfileFor(state));
    for (auto _ : state) {
        PlayerData d = Decode(bytes);
        benchmark::DoNotOptimize(d.SoftCurrency);
    }
    SetLabel(state, bytes.size());
}
BENCHMARK(BM_DecodeProfile)->Arg(0)->Arg(1);

std::filesystem::path ScratchFile() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lotmerge-bench-" + std::to_string(::getpid()));
    // Does nothing if the folder exists. The library may call a benchmark several times to choose
    // its iteration count, and each call starts here again.
    std::filesystem::create_directories(dir);
    return dir / "PlayerData.dat";
}

// The whole save as the profile does it: encode, write a temporary file, flush, rename over
// the save, flush the folder. The flushes dominate and depend on the disk.
void BM_SaveProfileToDisk(benchmark::State& state) {
    const PlayerData d = ProfileFor(state);
    const auto path = ScratchFile();
    std::size_t size = 0;
    for (auto _ : state) {
        const auto bytes = Encode(d);
        storage::ReplaceFile(path, bytes);
        size = bytes.size();
    }
    SetLabel(state, size);
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_SaveProfileToDisk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadProfileFromDisk(benchmark::State& state) {
    const auto path = ScratchFile();
    const auto written = Encode(ProfileFor(state));
    // Written once, untimed, so the loop measures only reading and decoding.
    storage::ReplaceFile(path, written);
    for (auto _ : state) {
        PlayerData d = Decode(storage::ReadFile(path, 1 << 24));
        benchmark::DoNotOptimize(d.SoftCurrency);
    }
    SetLabel(state, written.size());
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_LoadProfileFromDisk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lotmerge::benchstorage
