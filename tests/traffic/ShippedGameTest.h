#pragma once
// A fixture for tests that run the shipped game headless: the console log is quiet, saved data
// goes to a fresh folder of this process (removed again afterwards) and the random sequence
// is seeded, so every run plays the same.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/storage/DataFolder.h"

namespace lotmerge::traffictest {

class ShippedGameTest : public ::testing::Test {
protected:
    // folderPrefix names this test's data folder under the temporary directory.
    explicit ShippedGameTest(std::string folderPrefix) : prefix(std::move(folderPrefix)) {}

    void SetUp() override {
        log::SetConsoleEnabled(false);
        dataDir = std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        storage::DataFolder::SetOverride(dataDir / "data");
        random::Seed(1);
    }
    void TearDown() override {
        storage::DataFolder::ClearOverride();
        std::filesystem::remove_all(dataDir);
    }

    std::string prefix;
    std::filesystem::path dataDir;
};

}  // namespace lotmerge::traffictest
