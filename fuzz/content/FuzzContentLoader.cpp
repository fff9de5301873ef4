// Feeds the content loader the shipped content with one file replaced by the input: the first
// byte picks the file, the rest is its text. The loader must report, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/loading/ContentLoader.h"
#include "content/loading/MemorySource.h"
#include "platform/log/Log.h"

namespace {

lotmerge::Content::MemorySource& Shipped() {
    static lotmerge::Content::MemorySource source = [] {
        lotmerge::log::SetConsoleEnabled(false);
        lotmerge::Content::MemorySource s;
        const std::filesystem::path root = std::filesystem::path(LOTMERGE_SOURCE_DIR) / "content";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            s.Set(std::filesystem::relative(entry.path(), root).generic_string(), text.str());
        }
        return s;
    }();
    return source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    lotmerge::Content::MemorySource source = Shipped();
    std::vector<std::string> paths;
    for (const auto& [path, text] : source.Files())
        paths.push_back(path);
    if (paths.empty()) return 0;
    const std::string& victim = paths[data[0] % paths.size()];
    source.Set(victim, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    auto result = lotmerge::Content::ContentLoader::Load(source);
    (void)result;
    return 0;
}
