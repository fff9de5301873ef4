#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"

namespace lotmerge::storagetest {

namespace fs = std::filesystem;
using storage::WriteStep;

namespace {

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("lotmerge-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        storage::SetWriteFaultHook({});
        fs::remove_all(_dir);
    }
    static std::string Contents(const fs::path& p) {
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
    storage::ReplaceFile(target, Bytes("second"));
    EXPECT_EQ(Contents(target), "second");
    EXPECT_FALSE(fs::exists(_dir / "save.dat.tmp"));
}

TEST_F(ReplaceFile, AFailureAtAnyStepBeforeTheRenameLeavesTheOldFileWhole) {
    const fs::path target = _dir / "save.dat";
    for (WriteStep failing : {WriteStep::OpenTemp, WriteStep::Write, WriteStep::SyncFile,
                              WriteStep::CloseFile, WriteStep::Rename}) {
        storage::ReplaceFile(target, Bytes("the old save"));
        storage::SetWriteFaultHook([failing](WriteStep s) {
            return s == failing ? std::make_error_code(std::errc::no_space_on_device)
                                : std::error_code();
        });
        try {
            storage::ReplaceFile(target, Bytes("a new save that never lands"));
            ADD_FAILURE() << "step " << storage::StepName(failing) << " did not fail";
        } catch (const storage::FileWriteError& e) {
            EXPECT_EQ(e.Step(), failing);
            EXPECT_EQ(e.FailedAfterWriting(), failing > WriteStep::Write);
            EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos)
                << e.what();
        }
        storage::SetWriteFaultHook({});
        EXPECT_EQ(Contents(target), "the old save") << storage::StepName(failing);
        EXPECT_FALSE(fs::exists(_dir / "save.dat.tmp")) << storage::StepName(failing);
    }
}

TEST_F(ReplaceFile, AFailedFolderFlushStillLeavesTheNewFileInPlace) {
    const fs::path target = _dir / "save.dat";
    storage::ReplaceFile(target, Bytes("old"));
    storage::SetWriteFaultHook([](WriteStep s) {
        return s == WriteStep::SyncFolder ? std::make_error_code(std::errc::io_error)
                                          : std::error_code();
    });
    EXPECT_THROW(storage::ReplaceFile(target, Bytes("new")), storage::FileWriteError);
    EXPECT_EQ(Contents(target), "new");
}

TEST_F(ReplaceFile, MissingFolderFailsAtCreatingTheTemporaryFile) {
    try {
        storage::ReplaceFile(_dir / "no" / "such" / "save.dat", Bytes("x"));
        ADD_FAILURE();
    } catch (const storage::FileWriteError& e) {
        EXPECT_EQ(e.Step(), WriteStep::OpenTemp);
        EXPECT_NE(std::string(e.what()).find("save.dat.tmp"), std::string::npos);
    }
}

using ReadFile = ScratchFolder;

TEST_F(ReadFile, ReadsWholeFilesAndRefusesMissingLargeOrSpecialOnes) {
    const fs::path p = _dir / "f.bin";
    storage::ReplaceFile(p, Bytes("0123456789"));
    EXPECT_EQ(storage::ReadFile(p, 10), Bytes("0123456789"));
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
    const std::string saved = oldXdg ? oldXdg : "";
    const char* home = std::getenv("HOME");
    storage::DataFolder::ClearOverride();

    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(storage::DataFolder::Path(), fs::path("/srv/data/lotmerge"));
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    if (home && *home) {
        EXPECT_EQ(storage::DataFolder::Path(), fs::path(home) / ".local/share/lotmerge");
    }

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
