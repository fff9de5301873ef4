#pragma once
// Where the game finds its own content when no folder is named (--content names one): beside
// its executable (a build tree links the source content there), then in the data folder of
// an installed game, found from the executable (<prefix>/bin/lotmerge reads
// <prefix>/share/lotmerge/content, wherever the prefix was moved), then in the data folder the
// build was configured to install to. The working folder plays no part.

#include <filesystem>
#include <vector>

namespace lotmerge::Game {

// The running program's own file: /proc/self/exe, else argv[0] made absolute.
std::filesystem::path ExecutablePath(const char* argv0);
// The folders looked in, in order, for an executable at `executable`.
std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executable);
// The first candidate that is a folder; empty when none is.
std::filesystem::path FindContentFolder(const std::filesystem::path& executable);

}  // namespace lotmerge::Game
