/*
 * Finds the content folder by trying places relative to the executable, then the installed one.
 * ContentCandidates sets the order, and FindContentFolder takes the first that is a directory, or
 * returns an empty path.
 */
#include "root/ContentLocation.h"

#include <system_error>

namespace lotmerge::Game {

namespace fs = std::filesystem;

fs::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    // Where this link cannot be read, the path is worked out from argv0.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    if (!argv0 || !*argv0) return {};
    const fs::path given(argv0);
    const fs::path absolute = fs::absolute(given, ec);
    return ec ? given : absolute.lexically_normal();
}

std::vector<fs::path> ContentCandidates(const fs::path& executable) {
    std::vector<fs::path> out;
    if (!executable.empty()) {
        const fs::path dir = executable.parent_path();
        out.push_back(dir / "content");
        out.push_back((dir / LOTMERGE_DATA_FROM_BIN).lexically_normal());
    }
    const fs::path installed(LOTMERGE_INSTALLED_CONTENT);
    // The relative path may already lead to the installed folder, which is then not listed twice.
    if (out.empty() || out.back() != installed) out.push_back(installed);
    return out;
}

fs::path FindContentFolder(const fs::path& executable) {
    for (const fs::path& candidate : ContentCandidates(executable)) {
        // With an error code, a folder that cannot be examined is passed over instead of throwing.
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace lotmerge::Game
