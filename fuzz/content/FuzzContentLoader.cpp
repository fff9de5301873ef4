// Feeds the content checks, as the game and lotmerge-check run them, a small clean content set
// (fuzz/content/base) with one file replaced by the input: the first byte picks the file, the
// rest is its text. The set is small so that each input is cheap and the fuzzer explores; the
// loader and the checks must report, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/level/ContentChecks.h"
#include "content/loading/MemorySource.h"
#include "platform/log/Log.h"

namespace {

const lotmerge::Content::MemorySource& Base() {
    static const lotmerge::Content::MemorySource source = [] {
        lotmerge::log::SetConsoleEnabled(false);
        lotmerge::Content::MemorySource s;
        const std::filesystem::path root =
            std::filesystem::path(LOTMERGE_SOURCE_DIR) / "fuzz" / "content" / "base";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            s.Set(std::filesystem::relative(entry.path(), root).generic_string(),
                  std::string(std::istreambuf_iterator<char>(in), {}));
        }
        return s;
    }();
    return source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    lotmerge::Content::MemorySource source = Base();
    std::vector<std::string> paths;
    for (const auto& [path, text] : source.Files())
        paths.push_back(path);
    if (paths.empty()) return 0;
    const std::string& victim = paths[data[0] % paths.size()];
    source.Set(victim, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const auto result = lotmerge::Levels::ContentChecks::LoadAndCheck(source);
    (void)result;
    return 0;
}
