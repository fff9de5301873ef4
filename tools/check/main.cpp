// lotmerge-check [--bake-nav] [CONTENT_DIR]: loads the game's content as the game does and
// prints every error and warning, one line each: the records and settings, every template,
// the maps (their templates are map elements, their navigation graphs exist and were baked
// from the map's current walkable geometry) and the main scene. With --bake-nav it first
// bakes every map's missing or stale graph into the file the map names.
// Exit status: 0 clean (warnings allowed), 1 errors found, 2 bad usage (unknown option, the
// folder does not exist).

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "content/level/ContentChecks.h"
#include "content/loading/ContentLoader.h"
#include "content/loading/DirectorySource.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace {

// Replaced whole through the crash-safe writer (every write, the flush and the close checked,
// never through a link at the temporary name), so a failed write never leaves half a graph.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    try {
        lotmerge::storage::ReplaceFile(path, bytes);
    } catch (const lotmerge::storage::FileWriteError& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    lotmerge::log::SetConsoleEnabled(false);
    CLI::App app{
        "Checks the game's content folder: every settings and record file, the ids records "
        "refer to, the rules across them, the templates, the maps' navigation graphs and the "
        "main scene."};
    std::string dir = "content";
    bool bake = false;
    app.add_option("CONTENT_DIR", dir, "the content folder")->capture_default_str();
    app.add_flag("--bake-nav", bake,
                 "first bake the navigation graphs of maps whose graph is missing or stale");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "lotmerge-check: %s (try --help)\n", e.what());
        return 2;
    }

    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "lotmerge-check: %s: not a folder\n", dir.c_str());
        return 2;
    }
    const lotmerge::Content::DirectorySource source(dir);

    if (bake) {
        // Baked from what loads; faults that stop a bake are reported by the check below.
        const lotmerge::Content::LoadResult loaded = lotmerge::Content::ContentLoader::Load(source);
        lotmerge::Content::Diagnostics ignored;
        for (const auto& graph :
             lotmerge::Levels::ContentChecks::BakeStaleGraphs(source, *loaded.Records, ignored)) {
            const std::filesystem::path file = std::filesystem::path(dir) / graph.Path;
            std::string error;
            if (!WriteFile(file, graph.Bytes, error)) {
                std::fprintf(stderr, "lotmerge-check: %s: cannot write: %s\n",
                             file.string().c_str(), error.c_str());
                return 1;
            }
            std::printf("%s: baked for map '%s', %zu bytes\n", file.string().c_str(),
                        graph.MapId.c_str(), graph.Bytes.size());
        }
    }

    const lotmerge::Content::LoadResult result =
        lotmerge::Levels::ContentChecks::LoadAndCheck(source);
    for (const std::string& line : result.Report.Lines())
        std::printf("%s\n", line.c_str());
    const std::size_t errors = result.Report.ErrorCount();
    const std::size_t warnings = result.Report.WarningCount();
    std::printf("%s: %zu error%s, %zu warning%s\n", dir.c_str(), errors, errors == 1 ? "" : "s",
                warnings, warnings == 1 ? "" : "s");
    return errors == 0 ? 0 : 1;
}
