// Damaged content folders that the checker and the game must both refuse with the same lines:
// "the checker passes" and "the game starts" mean the same thing.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "RunBinary.h"

namespace lotmerge::app {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::ReadText;
using testing::RunLotmerge;
using testing::ScratchDir;

// Binary mode writes the bytes as given, and the temporary stream is closed at the end of the
// statement, so a child process started later reads the whole file.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the first match only. If the shipped file no longer holds the text, the test fails here
// rather than going on with an undamaged copy. ASSERT_NE returns from this helper alone, which is
// why it must be void.
void ReplaceInFile(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(file.string());
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " lacks " << from;
    text.replace(at, from.size(), to);
    WriteText(file, text);
}

// The file has to go first, since a folder cannot be created over it. The subfolder makes sure
// that the new folder is not empty.
void MakeFolderAt(const fs::path& file) {
    fs::remove(file);
    fs::create_directories(file / "inside");
}

// Opening a FIFO for reading normally blocks until a writer comes, and here none does: a program
// that opened it without looking at its type would hang instead of reporting an error.
void MakeFifoAt(const fs::path& file) {
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}

// Runs as nobody when the test runs as root, whose reads no folder's mode can refuse.
void DropPrivileges() {
    if (::geteuid() != 0) return;
    // The group is dropped before the user, because after setuid the process has no right left to
    // change its group. _exit ends the child at once without the test program's exit handlers, and
    // 125 matches neither status expected below, so a failure here shows up.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
}

ProcessResult RunChecker(const fs::path& content, const std::function<void()>& inChild) {
    return testing::RunProgram(LOTMERGE_CHECK_BINARY, {content.string()}, {}, {}, inChild);
}

// The newlines are dropped; a last line without one is still kept, and a closing newline adds no
// empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The checker's error lines, and the game's logged error lines without the log's prefix.
std::vector<std::string> CheckerErrors(const std::string& out) {
    // Keeps only the error lines, in their order, so that the checker's other output does not
    // enter the comparison.
    std::vector<std::string> errors;
    for (const std::string& line : Lines(out))
        if (line.find(": error: ") != std::string::npos) errors.push_back(line);
    return errors;
}
std::vector<std::string> GameErrors(const std::string& err) {
    std::vector<std::string> errors;
    // Everything up to the end of this tag is cut: "[x] [error] a.json: error: b" becomes "a.json:
    // error: b", which is the form the checker prints.
    const std::string tag = "] [error] ";
    for (const std::string& line : Lines(err))
        if (const std::size_t at = line.find(tag); at != std::string::npos)
            errors.push_back(line.substr(at + tag.size()));
    return errors;
}

// One way to spoil a fresh copy of the content. apply is a plain function pointer, so the lambdas
// in the table cannot capture and get the folder as their argument. unprivileged marks damage that
// consists of missing access rights, which root would not notice.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& content);
    const char* expected;  // a fragment of one of the error lines
    bool unprivileged = false;
};

// Each entry spoils one thing, so the expected fragment can be tied to it. To add a case, append
// an entry; the test loop picks it up.
const Damage kDamages[] = {
    {"an unknown component type in the car template",
     [](const fs::path& c) {
         ReplaceInFile(c / "templates/cars/car.json", R"({"type": "MergeTarget"})",
                       R"({"type": "NoSuchComponent"})");
     },
     "templates/cars/car.json: error: cannot be built"},
    {"a navigation graph of random bytes",
     [](const fs::path& c) {
         std::string bytes;
         // A fixed start value gives the same 4096 bytes in every run, so a failure can be
         // repeated. The unsigned arithmetic wraps at 32 bits by definition, and the top byte of
         // each step is used.
         std::uint32_t x = 12345;
         for (int i = 0; i < 4096; ++i) {
             x = x * 1664525u + 1013904223u;
             bytes += static_cast<char>(x >> 24);
         }
         WriteText(c / "nav/map_01_corner_lot.nav", bytes);
     },
     "map_01_corner_lot.nav is not a navigation graph"},
    {"a folder as a navigation graph",
     [](const fs::path& c) { MakeFolderAt(c / "nav/map_01_corner_lot.nav"); },
     "not a regular file (it is a folder)"},
    {"a folder as the agents file", [](const fs::path& c) { MakeFolderAt(c / "nav/agents.json"); },
     "nav/agents.json: error: cannot be read: not a regular file (it is a folder)"},
    {"a folder as the main scene", [](const fs::path& c) { MakeFolderAt(c / "scenes/Main.json"); },
     "scenes/Main.json: error: cannot be read: not a regular file (it is a folder)"},
    {"a FIFO as the main scene", [](const fs::path& c) { MakeFifoAt(c / "scenes/Main.json"); },
     "scenes/Main.json: error: cannot be read: not a regular file (it is a FIFO)"},
    {"a FIFO as a record file", [](const fs::path& c) { MakeFifoAt(c / "records/visitors.json"); },
     "records/visitors.json: error: cannot read the file: not a regular file (it is a FIFO)"},
    {"settings nested 100,000 levels deep",
     [](const fs::path& c) {
         WriteText(c / "settings/ui.json", std::string(100'000, '[') + std::string(100'000, ']'));
     },
     "settings/ui.json:1:129: error: nested deeper than 128 levels"},
    {"a sound clip that is no WAV file",
     [](const fs::path& c) { WriteText(c / "audio/clips/merge_pop.wav", "not a sound"); },
     "audio/merge_pop.json:1:13: error: /clips/0: the clip "},
    {"no music settings record for the scene's music player",
     [](const fs::path& c) { fs::remove(c / "resources/MusicPlayer/MusicPlayerSettings.json"); },
     "needs the music settings record \"MusicPlayer/MusicPlayerSettings\""},
    {"a folder of records that cannot be read",
     [](const fs::path& c) { fs::permissions(c / "records/maps", fs::perms::none); },
     "records/maps: error: cannot read the folder: Permission denied", true},
};

TEST(ContentRefusalTest, TheGameAndTheCheckerRefuseTheSameDamagedContentWithTheSameLines) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        // A new folder for each entry keeps one damage from showing up in the next.
        ScratchDir dir("refusal");
        const fs::path content = dir.Path() / "content";
        fs::copy(fs::path(LOTMERGE_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        d.apply(content);
        // An empty function leaves the child's user as it is; the checker and the game get the
        // same one, so both see the folder with the same rights.
        const std::function<void()> inChild =
            d.unprivileged ? std::function<void()>(DropPrivileges) : std::function<void()>();

        const ProcessResult check = RunChecker(content, inChild);
        const ProcessResult game = RunLotmerge({"--headless", "--frames", "30", "--content",
                                                content.string(), "--data-dir", dir.File("data")},
                                               {}, {}, inChild);
        // The two programs report the same refusal by different statuses: 1 from the checker, 2
        // from the game.
        EXPECT_EQ(check.status, 1) << check.out << check.err;
        EXPECT_EQ(game.status, 2) << game.err;
        const std::vector<std::string> fromChecker = CheckerErrors(check.out);
        const std::vector<std::string> fromGame = GameErrors(game.err);
        // Comparing the whole lists also covers the number and the order of the lines, so a fault
        // reported by one side alone fails.
        EXPECT_EQ(fromGame, fromChecker) << "checker:\n" << check.out << "game:\n" << game.err;
        // Two empty lists would be equal as well; this makes sure that the intended fault is among
        // the lines.
        EXPECT_TRUE(std::any_of(fromChecker.begin(), fromChecker.end(), [&](const auto& line) {
            return line.find(d.expected) != std::string::npos;
        })) << check.out;
        const std::vector<std::string> gameLines = Lines(game.err);
        EXPECT_TRUE(std::any_of(gameLines.begin(), gameLines.end(), [](const std::string& line) {
            return line.rfind("lotmerge: the game did not start: ", 0) == 0;
        })) << game.err;
        EXPECT_TRUE(game.out.empty()) << "no report of a run that did not happen";
        // Gives the owner access to the folder again, without which an ordinary user could not
        // empty and delete it. For the other entries this changes nothing of importance.
        fs::permissions(content / "records/maps", fs::perms::owner_all, fs::perm_options::add);
    }
}

// The shipped content passes both: the same verdict the other way round.
TEST(ContentRefusalTest, TheShippedContentPassesTheCheckerAndStartsTheGame) {
    ScratchDir dir("refusal-clean");
    const ProcessResult check = RunChecker(fs::path(LOTMERGE_SOURCE_DIR) / "content", {});
    EXPECT_EQ(check.status, 0) << check.out;
    // No --content is passed, so this start also depends on the game finding its own content
    // folder.
    const ProcessResult game =
        RunLotmerge({"--headless", "--frames", "3", "--data-dir", dir.File("data")});
    EXPECT_EQ(game.status, 0) << game.err;
    // Status 0 alone would not reveal errors that were logged while the game went on.
    EXPECT_TRUE(GameErrors(game.err).empty()) << game.err;
}

}  // namespace
}  // namespace lotmerge::app
