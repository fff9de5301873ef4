// lotmerge-check [CONTENT_DIR]: loads the game's content as the game does and prints every
// error and warning, one line each. Exit status: 0 clean (warnings allowed), 1 errors found,
// 2 bad usage (unknown option, the folder does not exist).

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "content/loading/ContentLoader.h"

int main(int argc, char** argv) {
    CLI::App app{
        "Checks the game's content folder: every settings and record file, the ids "
        "records refer to, and the rules across them."};
    std::string dir = "content";
    app.add_option("CONTENT_DIR", dir, "the content folder")->capture_default_str();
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

    const lotmerge::Content::LoadResult result =
        lotmerge::Content::ContentLoader::LoadDirectory(dir);
    for (const std::string& line : result.Report.Lines())
        std::printf("%s\n", line.c_str());
    const std::size_t errors = result.Report.ErrorCount();
    const std::size_t warnings = result.Report.WarningCount();
    std::printf("%s: %zu error%s, %zu warning%s\n", dir.c_str(), errors, errors == 1 ? "" : "s",
                warnings, warnings == 1 ? "" : "s");
    return errors == 0 ? 0 : 1;
}
