/*
 * Exercises file replacement, file reading, the folder lock and the choice of data folder against
 * the real file system. The fixture gives its tests an empty folder of their own, and the suite
 * names ReplaceFile, ReadFile and FolderLockTest are aliases of it, which is why the functions
 * under test are called with their storage:: prefix. Failures that are hard to provoke are
 * injected through the write and read hooks, which stay set until they are replaced with an empty
 * function. The data folder test works on environment variables instead, and puts back what it
 * changed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"
#include "platform/storage/FolderLock.h"

namespace lotmerge::storagetest {

namespace fs = std::filesystem;
using storage::WriteStep;

namespace {

// The folder name combines process id and test name, so test programs running side by side do not
// share one.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("lotmerge-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, since the tests
        // assume that their files do not exist yet.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        // A test that stops early would otherwise leave its hook active and make file calls in
        // later tests fail.
        storage::SetWriteFaultHook({});
        storage::SetReadFaultHook({});
        fs::remove_all(_dir);
    }
    static std::string Contents(const fs::path& p) {
        // Binary mode and an unformatted iterator keep the bytes as stored. A file that cannot be
        // opened gives an empty string, not an error.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    fs::path _dir;
};

using ReplaceFile = ScratchFolder;

TEST_F(ReplaceFile, CreatesAndReplacesTheWholeFile) {
    const fs::path target = _dir / "save.dat";
    storage::ReplaceFile(target, Bytes("first version, long"));
    // The second text is shorter than the first, so writing over the old file without cutting it
    // would leave a tail behind.
    storage::ReplaceFile(target, Bytes("second"));
    EXPECT_EQ(Contents(target), "second");
    EXPECT_FALSE(fs::exists(_dir / "save.dat.tmp"));
}

TEST_F(ReplaceFile, AFailureAtAnyStepBeforeTheRenameLeavesTheOldFileWhole) {
    const fs::path target = _dir / "save.dat";
    for (WriteStep failing : {WriteStep::OpenTemp, WriteStep::Write, WriteStep::SyncFile,
                              WriteStep::CloseFile, WriteStep::Rename}) {
        // Runs without a hook, so each round starts from a complete old file whatever the round
        // before did.
        storage::ReplaceFile(target, Bytes("the old save"));
        // The hook is asked at each step and fails just the chosen one; an empty error code lets a
        // step go ahead.
        storage::SetWriteFaultHook([failing](WriteStep s) {
            return s == failing ? std::make_error_code(std::errc::no_space_on_device)
                                : std::error_code();
        });
        try {
            storage::ReplaceFile(target, Bytes("a new save that never lands"));
            ADD_FAILURE() << "step " << storage::StepName(failing) << " did not fail";
        } catch (const storage::FileWriteError& e) {
            EXPECT_EQ(e.Step(), failing);
            // Compares enumerators, so WriteStep must list its steps in the order they run.
            // OpenTemp and Write expect false; SyncFile, CloseFile and Rename expect true.
            EXPECT_EQ(e.FailedAfterWriting(), failing > WriteStep::Write);
            EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos)
                << e.what();
        }
        // Must come before the next round, whose first save is outside the try block and would
        // throw.
        storage::SetWriteFaultHook({});
        EXPECT_EQ(Contents(target), "the old save") << storage::StepName(failing);
        EXPECT_FALSE(fs::exists(_dir / "save.dat.tmp")) << storage::StepName(failing);
    }
}

TEST_F(ReplaceFile, AFailedFolderFlushStillLeavesTheNewFileInPlace) {
    const fs::path target = _dir / "save.dat";
    storage::ReplaceFile(target, Bytes("old"));
    // The folder is flushed after the rename. The exception therefore does not mean that the old
    // content is still there, and a caller must not assume it.
    storage::SetWriteFaultHook([](WriteStep s) {
        return s == WriteStep::SyncFolder ? std::make_error_code(std::errc::io_error)
                                          : std::error_code();
    });
    EXPECT_THROW(storage::ReplaceFile(target, Bytes("new")), storage::FileWriteError);
    EXPECT_EQ(Contents(target), "new");
}

TEST_F(ReplaceFile, MissingFolderFailsAtCreatingTheTemporaryFile) {
    try {
        // Parent folders are not created on the way. The error names the temporary file, as that
        // is the path that could not be opened.
        storage::ReplaceFile(_dir / "no" / "such" / "save.dat", Bytes("x"));
        ADD_FAILURE();
    } catch (const storage::FileWriteError& e) {
        EXPECT_EQ(e.Step(), WriteStep::OpenTemp);
        EXPECT_NE(std::string(e.what()).find("save.dat.tmp"), std::string::npos);
    }
}

// Whatever waits at the temporary file's name (a crashed run's leftover, a link planted to
// have the save written elsewhere) is removed, never written through, and the save lands.
TEST_F(ReplaceFile, NeverWritesThroughWhatIsLeftAtTheTemporaryName) {
    const fs::path target = _dir / "save.dat";
    const fs::path temp = _dir / "save.dat.tmp";
    const fs::path victim = _dir / "victim.txt";
    { std::ofstream(victim) << "not yours"; }
    struct Case {
        const char* name;
        void (*plant)(const fs::path& temp, const fs::path& victim);
    };
    // Following the first link would overwrite the victim, and following the dangling one would
    // create victim.txt.new; the loop checks for both.
    const Case cases[] = {
        {"link to a file", [](const fs::path& t, const fs::path& v) { fs::create_symlink(v, t); }},
        {"dangling link",
         [](const fs::path& t, const fs::path& v) { fs::create_symlink(v.string() + ".new", t); }},
        {"leftover file", [](const fs::path& t, const fs::path&) { std::ofstream(t) << "half"; }},
    };
    for (const Case& c : cases) {
        c.plant(temp, victim);
        // The case name is the content, so a file saved by the previous round cannot pass for this
        // one.
        storage::ReplaceFile(target, Bytes(c.name));
        EXPECT_EQ(Contents(target), c.name);
        EXPECT_EQ(Contents(victim), "not yours") << c.name;
        EXPECT_FALSE(fs::exists(victim.string() + ".new")) << c.name;
        // Uses symlink_status because exists() follows links and would report a dangling link as
        // absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << c.name;
    }
}

TEST_F(ReplaceFile, MovingAsideNeverReplacesAnOlderFile) {
    const fs::path file = _dir / "save.dat";
    std::string why;
    // With a limit of 3 the names run save.dat.bad, save.dat.bad.2, save.dat.bad.3. The first has
    // no number and counts as one of the three.
    for (int i = 1; i <= 3; ++i) {
        { std::ofstream(file) << "damaged " << i; }
        const fs::path kept = storage::MoveAsideKeepingOlder(file, ".bad", 3, why);
        EXPECT_EQ(kept,
                  i == 1 ? _dir / "save.dat.bad" : _dir / ("save.dat.bad." + std::to_string(i)));
        EXPECT_FALSE(fs::exists(file));
    }
    { std::ofstream(file) << "damaged 4"; }
    // When the names are used up, the result is an empty path, the reason goes into the last
    // argument and the damaged file stays where it was.
    EXPECT_TRUE(storage::MoveAsideKeepingOlder(file, ".bad", 3, why).empty());
    EXPECT_NE(why.find("are taken"), std::string::npos) << why;
    EXPECT_EQ(Contents(file), "damaged 4");
    EXPECT_EQ(Contents(_dir / "save.dat.bad"), "damaged 1");
    EXPECT_EQ(Contents(_dir / "save.dat.bad.3"), "damaged 3");
}

using ReadFile = ScratchFolder;

// A FIFO is refused without waiting for a writer, and what kind of thing stands there is said.
TEST_F(ReadFile, RefusesWhatIsNotARegularFileWithoutBlocking) {
    const fs::path fifo = _dir / "pipe";
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a blocking
    // open would hang this test rather than fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path path;
        const char* what;
    };
    for (const Case& c : {Case{fifo, "(it is a FIFO)"}, Case{_dir, "(it is a folder)"},
                          Case{"/dev/null", "(it is a device)"}}) {
        try {
            storage::ReadFile(c.path, 100);
            ADD_FAILURE() << c.path << " was read";
        } catch (const storage::FileReadError& e) {
            EXPECT_EQ(e.Kind(), storage::ReadFailure::NotRegular) << c.path;
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
}

TEST_F(ReadFile, InjectedErrorsAreIoFailuresWithTheirNumber) {
    const fs::path p = _dir / "f.bin";
    storage::ReplaceFile(p, Bytes("0123456789"));
    for (const storage::ReadStep step : {storage::ReadStep::Open, storage::ReadStep::Read}) {
        storage::SetReadFaultHook([step](storage::ReadStep s) {
            return s == step ? std::make_error_code(std::errc::too_many_files_open)
                             : std::error_code();
        });
        try {
            storage::ReadFile(p, 100);
            ADD_FAILURE() << "read";
        } catch (const storage::FileReadError& e) {
            EXPECT_EQ(e.Kind(), storage::ReadFailure::Io);
            // The portable too_many_files_open comes out as the system's EMFILE, so a caller can
            // tell causes apart by number.
            EXPECT_EQ(e.Error(), EMFILE);
        }
        storage::SetReadFaultHook({});
    }
    EXPECT_EQ(storage::ReadFile(p, 100), Bytes("0123456789"));
}

using FolderLockTest = ScratchFolder;

// A second holder, in another process or this one, is refused until the first lets go.
TEST_F(FolderLockTest, HasOneHolderAtATime) {
    const fs::path folder = _dir / "data";
    std::string why;
    storage::FolderLock first;
    ASSERT_EQ(first.Acquire(folder, why), storage::FolderLock::Outcome::Locked) << why;
    EXPECT_TRUE(fs::is_directory(folder));
    // The lock is already held when the process splits. The child reports only through its exit
    // status, 0 meaning it was refused, and leaves by _exit so that it runs neither the fixture's
    // cleanup nor the test program's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        storage::FolderLock second;
        std::string childWhy;
        ::_exit(second.Acquire(folder, childWhy) == storage::FolderLock::Outcome::HeldElsewhere
                    ? 0
                    : 1);
    }
    // If the fork or the wait fails, this stays -1, which does not count as a normal exit, so the
    // check below fails.
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second holder got it";
    // Trying again within the same process rules out a lock that belongs to the process as a
    // whole, which would be granted twice.
    storage::FolderLock inProcess;
    EXPECT_EQ(inProcess.Acquire(folder, why), storage::FolderLock::Outcome::HeldElsewhere);
    EXPECT_NE(why.find("is locked by another process"), std::string::npos) << why;
    first.Release();
    // The object that was refused can be used again once the holder has released the folder.
    EXPECT_EQ(inProcess.Acquire(folder, why), storage::FolderLock::Outcome::Locked) << why;
}

TEST_F(ReadFile, ReadsWholeFilesAndRefusesMissingLargeOrSpecialOnes) {
    const fs::path p = _dir / "f.bin";
    storage::ReplaceFile(p, Bytes("0123456789"));
    // The limit is inclusive: 10 bytes pass with a limit of 10 and are refused with 9.
    EXPECT_EQ(storage::ReadFile(p, 10), Bytes("0123456789"));
    // Returns from inside the catch, so reaching the last line means that nothing was thrown.
    auto fails = [](const fs::path& path, std::size_t max, const std::string& fragment) {
        try {
            storage::ReadFile(path, max);
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
            return;
        }
        ADD_FAILURE() << path << " was read";
    };
    fails(p, 9, "is 10 bytes, more than the 9 allowed");
    fails(_dir / "missing.bin", 100, "could not open");
    fails(_dir, 100, "is not a regular file");
}

TEST(DataFolder, FollowsXdgDataHomeAndTheOverride) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. The pointer itself is later
    // used only to tell an unset variable, which must be unset again, from an empty one.
    const std::string saved = oldXdg ? oldXdg : "";
    const char* home = std::getenv("HOME");
    storage::DataFolder::ClearOverride();

    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(storage::DataFolder::Path(), fs::path("/srv/data/lotmerge"));
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    // The fallback for a relative path builds on HOME, so it can be checked only where HOME is set
    // and not empty.
    if (home && *home) {
        EXPECT_EQ(storage::DataFolder::Path(), fs::path(home) / ".local/share/lotmerge");
    }

    // The revision lets callers notice that the folder changed: setting an override must give a
    // different value.
    const auto revision = storage::DataFolder::Revision();
    storage::DataFolder::SetOverride("/tmp/elsewhere");
    EXPECT_EQ(storage::DataFolder::Path(), fs::path("/tmp/elsewhere"));
    EXPECT_NE(storage::DataFolder::Revision(), revision);
    storage::DataFolder::ClearOverride();

    if (oldXdg) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace lotmerge::storagetest
