/*
 * Converts PlayerData records to and from save bytes, renders them as comparable text, and gives
 * each profile test an isolated environment. SaveBytes and ParseSave run opposite ways through the
 * same object graph, so a record can be sent through both and its Values text compared before and
 * after. ProfileFixture redirects process-wide state (data folder, audio and haptics backends,
 * clock, console logging) in SetUp and puts it back in TearDown. Its save-file helpers take their
 * paths from PlayerProfile, so they are meant for use between those two calls.
 */
#pragma once
// Shared by the profile tests: a scratch data folder, recording audio and haptics, a frame
// clock at frame 1, sample profiles and a line-per-value dump of a PlayerData record (the same
// text the Mono mirror prints for a save file).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "flow/PlayerData.h"
#include "flow/PlayerDataFormat.h"
#include "flow/PlayerProfile.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"
#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"

namespace lotmerge::flowtest {

namespace fs = std::filesystem;
using Profile::PlayerData;
using Profile::PlayerDataFormat;
using Profile::PlayerProfile;

// Writes two lowercase digits per byte, high half first, so "cafe" becomes 63616665 and an empty
// id becomes an empty string. Looping with unsigned char matters: a byte of 0x80 or above held in
// a signed char would give a negative index into digits. Hex also keeps commas and newlines inside
// an id from breaking the line format.
inline std::string Hex(const Text::FixedText128& t) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : t.View()) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

inline const char* Flag(bool b) {
    return b ? "true" : "false";
}

// One "key=value" line per value, lists as a count (or "null") then one line per element.
inline std::string Values(const PlayerData& d) {
    std::string o;
    // Appends to o in call order, so the order of the calls below is part of the text being
    // compared.
    auto line = [&](const std::string& key, const std::string& value) {
        o += key + "=" + value + "\n";
    };
    line("Version", std::to_string(d.Version));
    line("CurrentLevel", std::to_string(d.CurrentLevel));
    line("ProgressLevel", std::to_string(d.ProgressLevel));
    line("SoftCurrency", std::to_string(d.SoftCurrency));
    line("UnallocatedCurrency", std::to_string(d.UnallocatedCurrency));
    line("VibroDisabled", Flag(d.VibroDisabled));
    line("SoundDisabled", Flag(d.SoundDisabled));
    const auto& r = d.RateUsData;
    // The first flag is wrapped in std::string because Flag returns a plain pointer, and adding a
    // literal to a pointer does not compile.
    line("RateUsData",
         std::string(Flag(r.RateUsDeniedCompletely)) + "," + Flag(r.RateUsFirstCancel) + "," +
             Flag(r.RateUsSecondCancel) + "," + std::to_string(r.RateUsLevels) + "," +
             std::to_string(r.RateUsSessionsPlayed) + "," + std::to_string(r.LastCancelTime));
    line("TotalSessionsPlayed", std::to_string(d.TotalSessionsPlayed));
    line("TotalBuildingsPurchased", std::to_string(d.TotalBuildingsPurchased));
    const auto& t = d.TutorialData;
    line("TutorialData", std::string(Flag(t.CarDragComplete)) + "," +
                             Flag(t.BuildingPurchaseComplete) + "," +
                             Flag(t.BuildingMergeComplete));
    // Keeps an absent list apart from an empty one: the first prints "null", the second prints 0
    // and no element lines. It is generic because the three lists hold different element types.
    auto list = [&](const auto& l, const std::string& key, auto&& each) {
        if (!l) {
            line(key, "null");
            return;
        }
        line(key, std::to_string(l->size()));
        for (const auto& x : *l)
            each(x);
    };
    list(d.Buildings, "Buildings", [&](const Buildings::BuildingSaveData& b) {
        line("Building", std::to_string(b.SpotId) + "," + Hex(b.BuildingDataId) + "," +
                             Flag(b.IsPurchased) + "," + Flag(b.CanBePurchased) + "," +
                             std::to_string(b.UpgradeLevel) + "," + Flag(b.PlaySpawnAnim));
    });
    list(d.BuildingUpgrades, "BuildingUpgrades", [&](const Buildings::BuildingUpgradeSaveData& u) {
        line("Upgrade", Hex(u.Id) + "," + std::to_string(u.MaxLevel));
    });
    // The sample entry {100, "car_t1"} prints as Car=100,6361725f7431.
    list(d.CarParkingDayData, "CarParkingDayData", [&](const Cars::CarParkingSaveData& c) {
        line("Car", std::to_string(c.ParkingSpotId) + "," + Hex(c.CarDataId));
    });
    return o;
}

// Every field set to a value of its own, so a swapped or dropped field shows.
inline PlayerData SampleProfile() {
    PlayerData d;
    d.Version = 1;
    d.CurrentLevel = 4;
    d.ProgressLevel = 17;
    // Too large for 32 bits, so a narrowing anywhere on the way to the file and back would change
    // the dump.
    d.SoftCurrency = 123456789012;
    d.UnallocatedCurrency = 250;
    d.VibroDisabled = true;
    d.SoundDisabled = false;
    d.RateUsData = {false, true, false, 3, 9, 1700000000};
    d.TotalSessionsPlayed = 41;
    d.TotalBuildingsPurchased = 6;
    d.TutorialData = {true, true, false};
    // The lists start out absent, so each needs emplace before push_back can reach into it.
    d.Buildings.emplace();
    d.Buildings->push_back({5, "cafe", true, false, 2, false});
    // Edge values in one entry: a negative spot, an empty id and level zero.
    d.Buildings->push_back({-1, "", false, true, 0, true});
    d.Buildings->push_back({12, "tower_b", true, false, 7, true});
    d.BuildingUpgrades.emplace();
    d.BuildingUpgrades->push_back({"cafe", 3});
    d.BuildingUpgrades->push_back({"tower_b", 7});
    d.CarParkingDayData.emplace();
    d.CarParkingDayData->push_back({100, "car_t1"});
    d.CarParkingDayData->push_back({101, "car_t2"});
    return d;
}

// Bytes of the save file our writer makes for `d`.
inline std::vector<std::uint8_t> SaveBytes(const PlayerData& d) {
    return storage::nrbf::Write(PlayerDataFormat::ToGraph(d));
}

inline PlayerData ParseSave(const std::vector<std::uint8_t>& bytes) {
    return PlayerDataFormat::FromGraph(storage::nrbf::Read(bytes, PlayerDataFormat::Limits));
}

// A fresh profile in a scratch data folder, before Init.
class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // The test name here does not include its suite.
        _dir = fs::temp_directory_path() /
               ("lotmerge-profile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that never reached TearDown may have left under the same name.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        storage::DataFolder::SetOverride(_dir);
        // The backends are members of this fixture, so the raw pointers handed over here must be
        // withdrawn before it is destroyed.
        audio::SetBackend(&_audio);
        haptics::SetBackend(&_haptics);
        log::SetConsoleEnabled(false);
        engine::Time::Reset();
        engine::Time::BeginFrame(1.0f / 60.0f);
        PlayerProfile::ResetOnReload();
    }
    void TearDown() override {
        // Comes first, while the scratch folder and the recording backends are still installed.
        PlayerProfile::ResetOnReload();
        // A test may leave a fault hook installed, and SetUp does not clear them, so empty ones
        // are set here to keep faults out of the next test.
        storage::SetWriteFaultHook({});
        storage::SetReadFaultHook({});
        audio::SetBackend(nullptr);
        haptics::SetBackend(nullptr);
        log::SetConsoleEnabled(true);
        engine::Time::Reset();
        storage::DataFolder::ClearOverride();
        fs::remove_all(_dir);
    }

    static void NextFrame() { engine::Time::BeginFrame(1.0f / 60.0f); }

    static void WriteSaveFile(const std::vector<std::uint8_t>& bytes) {
        // An output stream does not create missing directories, so without this the open would
        // fail on a fresh folder.
        fs::create_directories(PlayerProfile::DirPath());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file can be read as soon as the helper returns.
        std::ofstream(PlayerProfile::FullPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Read past the storage layer, so that its injected faults do not touch the check.
    static std::vector<std::uint8_t> ReadSaveFile(
        const std::string& path = PlayerProfile::FullPath()) {
        std::ifstream in(path, std::ios::binary);
        // Not fatal: a missing file fails the test with its path, and the caller still gets an
        // empty vector.
        EXPECT_TRUE(in) << path;
        // Stream buffer iterators do not skip whitespace, so bytes such as 0x20 or 0x0A survive.
        // The empty braces are the end-of-stream iterator.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path _dir;
    audio::RecordingAudioBackend _audio;
    haptics::RecordingHaptics _haptics;
    log::CaptureSink _log;
};

}  // namespace lotmerge::flowtest
