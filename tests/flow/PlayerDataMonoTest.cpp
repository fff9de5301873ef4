// The save file against an independent implementation: Mono's own BinaryFormatter, driven by
// the C# mirror in nrbf/NrbfMirror.cs, decodes our files to the values we saved, writes them
// again byte for byte, and writes files from values that we load intact.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/ProfileTestSupport.h"

// POSIX leaves it to the program to declare this variable. It is passed to posix_spawn so that the
// child runs with our environment.
extern char** environ;

namespace lotmerge::flowtest {

namespace {

#if defined(LOTMERGE_MCS) && defined(LOTMERGE_MONO)
// Both tools are needed, one to compile the mirror and one to run it, so the paths are used only
// when both macros are defined. Otherwise SetUp skips the tests.
constexpr const char* kMcs = LOTMERGE_MCS;
constexpr const char* kMono = LOTMERGE_MONO;
#else
constexpr const char* kMcs = "";
constexpr const char* kMono = "";
#endif

// A file that cannot be opened reads as an empty string, since the iterator of a failed stream is
// at its end from the start.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Spit(const fs::path& p, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // another program is started on it.
    std::ofstream(p, std::ios::binary) << text;
}

// The status is the exit code, or -1 when the program could not be started or did not exit
// normally, for instance when a signal ended it.
struct RunResult {
    int status = -1;
    std::string out, err;
};

// Runs a program (no shell) with its output captured through files.
RunResult RunProgram(const std::vector<std::string>& argv, const fs::path& scratch) {
    // Each run in the same scratch directory reuses these two files, so the output is read into
    // the result before returning.
    const fs::path outPath = scratch / "stdout.txt", errPath = scratch / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the call. The cast is needed because
    // posix_spawn takes pointers to non-const char.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    RunResult r;
    pid_t pid;
    // posix_spawn does not search PATH, so the first argument must be a path to the program. It
    // returns an error number on failure, and then the status stays at -1.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        // The child must have ended before its output files are read, or they could be incomplete.
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    return r;
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

}  // namespace

// Compiles the C# mirror once for the whole suite and keeps the program in static members, because
// starting the compiler for each test would be slow. Each test then gets its own profile directory
// from ProfileFixture and runs the shared program through Mirror.
class MonoMirror : public ProfileFixture {
protected:
    static void SetUpTestSuite() {
        if (!*kMcs) return;
        // The process id keeps test runs at the same time apart; leftovers of an earlier process
        // with the same id are removed first.
        _scratch = fs::temp_directory_path() / ("lotmerge-mono-" + std::to_string(::getpid()));
        fs::remove_all(_scratch);
        fs::create_directories(_scratch);
        _exe = _scratch / "LotMerge.exe";
        const RunResult r =
            RunProgram({kMcs, "-out:" + _exe.string(), LOTMERGE_NRBF_MIRROR_SOURCE}, _scratch);
        // The compiler's output is stored instead of asserted here, so that SetUp can fail each
        // test with the reason.
        _compileError = r.status == 0 ? "" : "mcs failed:\n" + r.out + r.err;
    }
    static void TearDownTestSuite() {
        // The path is still empty when the suite was skipped, and then there is nothing to remove.
        if (!_scratch.empty()) fs::remove_all(_scratch);
    }
    void SetUp() override {
        if (!*kMcs)
            GTEST_SKIP() << "mcs or mono not found (Debian package mono-mcs): the Mono "
                            "cross-check of the save file is skipped";
        ASSERT_TRUE(_compileError.empty()) << _compileError;
        ProfileFixture::SetUp();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after SetUp has skipped or failed. An empty _dir shows
        // that the base fixture was not set up, so it must not be torn down.
        if (!_dir.empty()) ProfileFixture::TearDown();
    }

    // The arguments are taken by value because the runtime and the program's path are put in front
    // of them.
    static RunResult Mirror(std::vector<std::string> args) {
        args.insert(args.begin(), {kMono, _exe.string()});
        return RunProgram(args, _scratch);
    }

    static inline fs::path _scratch, _exe;
    static inline std::string _compileError;
};

struct MirrorCase {
    const char* name;
    PlayerData data;
};

// Replaces the three lists with empty ones, dropping whatever they held. An empty list and an
// absent one are separate cases in the file.
PlayerData WithLists(PlayerData d) {
    d.Buildings.emplace();
    d.BuildingUpgrades.emplace();
    d.CarParkingDayData.emplace();
    return d;
}

PlayerData Texts() {
    PlayerData d = WithLists(PlayerData());
    d.Version = 1;
    std::string euros;
    for (int i = 0; i < 41; ++i)
        euros += "€";  // 123 bytes of three-byte characters
    // 123 bytes and two more letters reach the limit of 125 with mostly multi-byte characters; the
    // z's below reach it with single-byte ones.
    d.Buildings->push_back({1, Text::FixedText128(euros + "ab"), true, false, 1, false});
    d.Buildings->push_back({2, "", false, false, 0, false});
    d.BuildingUpgrades->push_back({Text::FixedText128(std::string(125, 'z')), 4});
    d.CarParkingDayData->push_back({7, "日本語🚗"});
    d.CarParkingDayData->push_back({8, "é"});
    d.CarParkingDayData->push_back({9, ""});
    return d;
}

// The text record's metadata first appears in a later list when the first list is absent.
PlayerData WithoutBuildings() {
    PlayerData d = SampleProfile();
    d.Buildings.reset();
    return d;
}

const MirrorCase kCases[] = {
    {"FirstListAbsent", WithoutBuildings()},          {"Typical", SampleProfile()},
    {"EmptyLists", WithLists(PlayerData())},          {"AbsentLists", PlayerData()},
    {"TextsOf0And125BytesAndMultiByteUtf8", Texts()},
};

TEST_F(MonoMirror, DecodesOurFilesToTheSavedValuesAndWritesThemBackByteForByte) {
    for (const MirrorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path ours = _dir / "ours.dat", again = _dir / "again.dat";
        const auto bytes = SaveBytes(c.data);
        Spit(ours, std::string(bytes.begin(), bytes.end()));

        // The mirror prints the values in the same text form as Values, so the two outputs can be
        // compared as strings.
        const RunResult decoded = Mirror({"decode", ours.string()});
        ASSERT_EQ(decoded.status, 0) << decoded.err;
        EXPECT_EQ(decoded.out, Values(c.data));

        const RunResult reencoded = Mirror({"reencode", ours.string(), again.string()});
        ASSERT_EQ(reencoded.status, 0) << reencoded.err;
        EXPECT_EQ(Bytes(Slurp(again)), bytes);
    }
}

TEST_F(MonoMirror, FilesMonoWritesReadIntactAndEqualOurs) {
    for (const MirrorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path values = _dir / "values.txt", theirs = _dir / "theirs.dat";
        // Here the values travel as text and Mono does the encoding, so none of our writer's code
        // has touched the file that ParseSave reads.
        Spit(values, Values(c.data));
        const RunResult written = Mirror({"write", values.string(), theirs.string()});
        ASSERT_EQ(written.status, 0) << written.err;
        const auto bytes = Bytes(Slurp(theirs));
        EXPECT_EQ(Values(ParseSave(bytes)), Values(c.data));
        EXPECT_EQ(bytes, SaveBytes(c.data));
    }
}

TEST_F(MonoMirror, AFileMonoWroteLoadsIntoTheProfile) {
    const PlayerData d = SampleProfile();
    const fs::path values = _dir / "values.txt";
    Spit(values, Values(d));
    // Init has not run and nothing has been saved yet, so the directory for the save must be made
    // before the mirror can write into it.
    fs::create_directories(PlayerProfile::DirPath());
    const RunResult written = Mirror({"write", values.string(), PlayerProfile::FullPath()});
    ASSERT_EQ(written.status, 0) << written.err;

    PlayerProfile::Init();
    EXPECT_EQ(_log.CountAt(log::Level::Warning), 0u);
    PlayerData expected = d;
    expected.SoftCurrency += expected.UnallocatedCurrency;  // credited at load
    expected.UnallocatedCurrency = 0;
    EXPECT_EQ(Values(PlayerProfile::Data()), Values(expected));
    EXPECT_EQ(PlayerProfile::BuildingData().size(), 3u);
    EXPECT_EQ(PlayerProfile::GetMaxUpgradeLevelFor("tower_b"), 7);
}

TEST_F(MonoMirror, RefusesADamagedFileLikeWeDo) {
    auto bytes = SaveBytes(SampleProfile());
    // Cutting three bytes off the end leaves a file that starts well and breaks off, which both
    // readers must refuse.
    bytes.resize(bytes.size() - 3);
    const fs::path cut = _dir / "cut.dat";
    Spit(cut, std::string(bytes.begin(), bytes.end()));
    EXPECT_NE(Mirror({"decode", cut.string()}).status, 0);
    EXPECT_THROW(ParseSave(bytes), storage::FormatError);
}

}  // namespace lotmerge::flowtest
