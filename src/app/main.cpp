// lotmerge: the game. Opens the desktop window by default; --headless runs without one.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
    lotmerge::app::RunOptions options;
    bool headless = false;
    CLI::App cli{"lotmerge: park cars, merge them, build the lot"};
    cli.add_flag("--headless", headless, "run without a window, as fast as possible");
    cli.add_option("--data-dir", options.dataDir, "folder of the save file");
    cli.add_option("--content", options.contentDir, "folder of the game content")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", options.seed, "seed of the random generator");
    cli.add_option("--frames", options.frames, "frames to run (headless)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--report", options.reportPath, "write a JSON summary of the run here");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "lotmerge: %s (see --help)\n", e.what());
        return 2;
    }
    if (!headless)
        std::fprintf(stderr, "lotmerge: the desktop window is not built yet; running headless\n");
    return lotmerge::app::RunHeadless(options);
}
