/*
 * Holds one player record in static memory and carries it between the save file and the running
 * game. Init loads it, repairs it and only then permits saving; focus loss and pause trigger the
 * writes. During play the spot map and the upgrade table are the working copies, and the matching
 * lists in _data are rebuilt from them before each write. A load that leaves the old file in place
 * after a failure sets _saveRefusal, which SaveData checks before it touches the disk.
 */
#include "flow/PlayerProfile.h"

#include <fmt/core.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "flow/PlayerDataFormat.h"
#include "frame/Hub.h"
#include "frame/SystemExt.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/rx/ApplicationStreams.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"

namespace lotmerge::Profile {

namespace fs = std::filesystem;
using SignalsFramework::Hub;

namespace {

// A genuine profile is a few hundred kilobytes at most; anything far larger is not one.
constexpr std::size_t kMaxFileBytes = 16u << 20;
// An I/O error (EIO, EMFILE, ENOMEM, ...) says nothing about the file: it is tried again.
constexpr int kReadAttempts = 3;
// Damaged files moved aside, each under a name of its own; an older one is never replaced.
constexpr int kKeptFiles = 16;

// A loaded value below its range is raised to its floor, as the setters do, and named.
template <typename T>
void AtLeast(T& value, T floor, std::string_view field) {
    // A value equal to the floor passes silently. The warning is written before the assignment, so
    // it shows the number found in the file.
    if (value >= floor) return;
    log::Warning("PlayerProfile:: {} is {} in the save file, below {}; using {}", field, value,
                 floor, floor);
    value = floor;
}

}  // namespace

const std::string& PlayerProfile::DirPath() {
    // Both paths are computed together, so they belong to the same folder revision. The empty test
    // forces the first computation even when the revision still equals the initial 0.
    if (_dirPath.empty() || _pathRevision != storage::DataFolder::Revision()) {
        _pathRevision = storage::DataFolder::Revision();
        _dirPath = (storage::DataFolder::Path() / DirName).string();
        _fullPath = (fs::path(_dirPath) / FileName).string();
    }
    return _dirPath;
}

const std::string& PlayerProfile::FullPath() {
    // Called for its side effect: it refreshes _fullPath along with _dirPath.
    DirPath();
    return _fullPath;
}

void PlayerProfile::SetProgressDay(std::int32_t day) {
    _data.ProgressLevel = std::max(day, 0);
}

void PlayerProfile::SetSoftCurrency(std::int64_t coins) {
    _data.SoftCurrency = std::max<std::int64_t>(coins, 0);
    // Listeners get the stored balance, not the argument: -5 is announced as 0. Setting an
    // unchanged balance raises the event again.
    Hub::SoftCurrencyChanged.OnNext(_data.SoftCurrency);
}

std::vector<Cars::CarParkingSaveData>& PlayerProfile::PerDayParkingSaveData() {
    // The list is optional in the record, so it is created here before a reference to it is handed
    // out.
    if (!_data.CarParkingDayData) _data.CarParkingDayData.emplace();
    return *_data.CarParkingDayData;
}

void PlayerProfile::SetPerDayParkingSaveData(std::vector<Cars::CarParkingSaveData> list) {
    _data.CarParkingDayData = std::move(list);
}

void PlayerProfile::SetVibroDisabled(bool disabled) {
    _data.VibroDisabled = disabled;
    // The backend is switched before the event, so a listener already finds the new state in
    // force.
    haptics::Backend().SetDisabled(disabled);
    Hub::VibroDisabled.OnNext(disabled);
}

void PlayerProfile::SetSoundDisabled(bool disabled) {
    _data.SoundDisabled = disabled;
    audio::SetListenerVolume(disabled ? 0.0f : 1.0f);
    Hub::SoundDisabled.OnNext(disabled);
}

// Puts the static state back to its starting point for another Init. With _loadedPreviously false,
// SaveData returns at once until a load has finished. Without the disposal of Subs, a second Init
// would add its focus and pause handlers beside the old ones.
void PlayerProfile::ResetOnReload() {
    Selector = storage::SurrogateSelector();
    ColorSS = Surrogates::ColorSerializationSurrogate();
    _bf = storage::BinaryFormatter();
    _loadedPreviously = false;
    _lastSavedFrame = -1;
    _saveRefusal.clear();
    _buildingData.clear();
    _buildingUpgradeLevels.clear();
    EntitiesExt::SystemExt::SafeDispose(Subs);
}

void PlayerProfile::Init() {
    // The surrogate and selector must be in place before LoadData, which deserializes through _bf.
    // The formatter is given the address of the static Selector.
    Selector.AddSurrogate<engine::Color>(ColorSS);
    _bf.SetSurrogateSelector(&Selector);

    LoadData();
    PostProcess();
    HandleVersioning();
    // Set last, so that no save can write a record that is only partly loaded or repaired.
    _loadedPreviously = true;

    Subs.push_back(rx::OnApplicationFocus().Subscribe([](bool hasFocus) {
        if (!hasFocus) SaveData();
    }));
    // Focus loss and pause can arrive in the same frame; the frame check in SaveData lets only the
    // first one write.
    Subs.push_back(rx::OnApplicationPause().Subscribe([](bool paused) {
        if (paused) SaveData();
    }));
}

void PlayerProfile::LoadData() {
    _saveRefusal.clear();
    const fs::path path = FullPath();
    std::error_code ec;
    // A missing file means a new player and needs no warning. If the existence test itself fails,
    // the code goes on to the read, which sorts out the kind of error.
    if (!fs::exists(path, ec) && !ec) {
        _data = PlayerData();
        return;
    }
    std::optional<PlayerData> loaded;
    // A close failure is reported apart from read errors: it is only logged at the end and does
    // not discard the bytes.
    std::string closeFailure;
    for (int attempt = 1;; ++attempt) {
        std::vector<std::uint8_t> bytes;
        try {
            bytes = storage::ReadFile(path, kMaxFileBytes, &closeFailure);
        } catch (const storage::FileReadError& e) {
            // With three attempts, I/O errors on attempts 1 and 2 go round again without a pause;
            // on attempt 3 the test 3 < 3 fails and saving is refused. Other kinds of failure are
            // not retried.
            if (e.Kind() == storage::ReadFailure::Io && attempt < kReadAttempts) continue;
            // Far too large to be a profile: damaged. Anything else (an I/O error that stays,
            // a folder or a FIFO at the name) says nothing about the player's progress.
            const std::string note = e.Kind() == storage::ReadFailure::TooLarge
                                         ? KeepUnreadableFile()
                                         : RefuseSaving(path.string() + " could not be read");
            log::Warning("PlayerProfile:: Failed to load player data ({}{}). Using new instance",
                         e.what(), note);
            break;
        }
        // Only a file read whole that does not parse is damaged.
        try {
            // The result is assigned only when both parsing steps succeed. If either throws,
            // loaded stays empty and a new profile is used below.
            loaded = PlayerDataFormat::FromGraph(_bf.Deserialize(bytes, PlayerDataFormat::Limits));
        } catch (const std::exception& e) {
            log::Warning("PlayerProfile:: Failed to load player data ({}{}). Using new instance",
                         e.what(), KeepUnreadableFile());
        }
        break;
    }
    _data = loaded ? std::move(*loaded) : PlayerData();
    if (!closeFailure.empty())
        log::Warning("PlayerProfile:: Failed to load data stream. Reason: {}", closeFailure);
}

// Moves the unreadable file aside so that the next save cannot destroy the player's progress;
// returns the note for the load warning.
std::string PlayerProfile::KeepUnreadableFile() {
    std::string why;
    // An empty result means the file could not be moved. It then still stands at the save path,
    // where the next save would replace it, so saving is refused as well.
    const fs::path kept =
        storage::MoveAsideKeepingOlder(FullPath(), CorruptSuffix, kKeptFiles, why);
    if (kept.empty())
        return "; could not keep the unreadable file: " + why +
               RefuseSaving(FullPath() + " could not be kept");
    return "; the unreadable file is kept as " + kept.string();
}

std::string PlayerProfile::RefuseSaving(std::string reason) {
    // SaveData tests this text for emptiness, so the reason must not be empty or saves would go
    // on.
    _saveRefusal = std::move(reason);
    return "; the file is left as it is and this run will not save over it";
}

void PlayerProfile::PostProcess() {
    // Clamping comes first because the steps below use the values. A pending amount of -50 becomes
    // 0 here instead of taking 50 coins from the balance.
    ClampLoadedValues();
    audio::SetListenerVolume(_data.SoundDisabled ? 0.0f : 1.0f);
    haptics::Backend().SetDisabled(_data.VibroDisabled);

    // Entries from an earlier load are dropped before the map is filled. A list absent from the
    // file becomes an empty one, so it can be dereferenced.
    _buildingData.clear();
    if (!_data.Buildings) _data.Buildings.emplace();
    for (const Buildings::BuildingSaveData& b : *_data.Buildings)
        _buildingData[b.SpotId] = b;  // a later record for the same spot wins

    _buildingUpgradeLevels.clear();
    if (!_data.BuildingUpgrades) _data.BuildingUpgrades.emplace();
    for (const Buildings::BuildingUpgradeSaveData& u : *_data.BuildingUpgrades)
        _buildingUpgradeLevels[u.Id] = u.MaxLevel;

    if (!_data.CarParkingDayData) _data.CarParkingDayData.emplace();

    // Coins granted but not collected before the application ended are credited now.
    AddUnallocatedCurrency();
}

void PlayerProfile::ClampLoadedValues() {
    // -1 is a completed level (the next load chooses); an index past the list is the level
    // spawner's to correct, since only it knows the list.
    AtLeast(_data.CurrentLevel, -1, "CurrentLevel");
    AtLeast(_data.ProgressLevel, 0, "ProgressLevel");
    // The type is spelled out because the 64-bit field and the int literal 0 would deduce two
    // different types for T.
    AtLeast<std::int64_t>(_data.SoftCurrency, 0, "SoftCurrency");
    AtLeast<std::int64_t>(_data.UnallocatedCurrency, 0, "UnallocatedCurrency");
    AtLeast(_data.RateUsData.RateUsLevels, 0, "RateUsData.RateUsLevels");
    AtLeast(_data.RateUsData.RateUsSessionsPlayed, 0, "RateUsData.RateUsSessionsPlayed");
    AtLeast(_data.TotalSessionsPlayed, 0, "TotalSessionsPlayed");
    AtLeast(_data.TotalBuildingsPurchased, 0, "TotalBuildingsPurchased");
    // The index goes into the field name, so a warning can point to one record, such as
    // Buildings[2].UpgradeLevel.
    if (_data.Buildings)
        for (std::size_t i = 0; i < _data.Buildings->size(); ++i)
            AtLeast((*_data.Buildings)[i].UpgradeLevel, 0,
                    fmt::format("Buildings[{}].UpgradeLevel", i));
    if (_data.BuildingUpgrades)
        for (std::size_t i = 0; i < _data.BuildingUpgrades->size(); ++i)
            AtLeast((*_data.BuildingUpgrades)[i].MaxLevel, 0,
                    fmt::format("BuildingUpgrades[{}].MaxLevel", i));
}

void PlayerProfile::HandleVersioning() {
    // Only the stamp changes; no field is converted, whatever version was loaded.
    if (_data.Version != AppVersion) _data.Version = AppVersion;
}

void PlayerProfile::SaveData() {
    const std::int32_t frame = engine::Time::FrameCount();
    // The last saved frame starts at -1, so a save in frame 0 is not mistaken for a repeat.
    if (!_loadedPreviously || frame == _lastSavedFrame) return;
    if (!_saveRefusal.empty()) {
        log::Warning("PlayerProfile:: Not saving player data: {}", _saveRefusal);
        // A refused save also uses up the frame, so two triggers in one frame log a single
        // warning.
        _lastSavedFrame = frame;
        return;
    }
    // Must run before ToGraph, which reads the lists in _data and not the live map and table.
    PushBuildingData();
    try {
        fs::create_directories(DirPath());
        // The bytes are complete before the file is replaced, so a serialization error leaves the
        // existing save untouched.
        const std::vector<std::uint8_t> bytes = _bf.Serialize(PlayerDataFormat::ToGraph(_data));
        storage::ReplaceFile(FullPath(), bytes);
    } catch (const storage::FileWriteError& e) {
        if (e.FailedAfterWriting())
            log::Warning("PlayerProfile:: Failed to save data. Reason: {}", e.what());
        else
            log::Warning("PlayerProfile:: Failed to save player data: {}", e.what());
    } catch (const std::exception& e) {
        log::Warning("PlayerProfile:: Failed to save player data: {}", e.what());
    }
    // Also reached after a failure: the save is not tried again in this frame, but a trigger in a
    // later frame tries afresh.
    _lastSavedFrame = frame;
}

void PlayerProfile::PushBuildingData() {
    // Calling emplace discards the old list, so a spot erased from the map disappears from the
    // save too. Records come out in ascending order of their map key.
    auto& buildings = _data.Buildings.emplace();
    buildings.reserve(_buildingData.size());
    for (const auto& [spotId, record] : _buildingData)
        buildings.push_back(record);
    auto& upgrades = _data.BuildingUpgrades.emplace();
    upgrades.reserve(_buildingUpgradeLevels.size());
    for (const auto& [id, level] : _buildingUpgradeLevels)
        upgrades.push_back({id, level});
}

void PlayerProfile::AddUnallocatedCurrency() {
    bool saturated = false;
    // A balance of 100 with 40 pending becomes 140 with 0 pending. Clearing the pending amount
    // makes a second call add nothing.
    const std::int64_t sum =
        engine::SaturatingAdd(_data.SoftCurrency, _data.UnallocatedCurrency, &saturated);
    if (saturated)
        log::Warning(
            "PlayerProfile:: SoftCurrency {} plus UnallocatedCurrency {} is past the "
            "range of a balance; keeping {}",
            _data.SoftCurrency, _data.UnallocatedCurrency, sum);
    _data.SoftCurrency = sum;
    _data.UnallocatedCurrency = 0;
}

// The output is overwritten in both cases and is a copy, so changes to it reach the profile only
// through SetBuildingData.
bool PlayerProfile::TryGetBuildingDataFor(std::int32_t spotId, Buildings::BuildingSaveData& data) {
    auto it = _buildingData.find(spotId);
    if (it == _buildingData.end()) {
        data = Buildings::BuildingSaveData();
        return false;
    }
    data = it->second;
    return true;
}

void PlayerProfile::SetBuildingData(std::int32_t spotId, const Buildings::BuildingSaveData& data) {
    // The key itself is not saved. Loading files the record under its own SpotId, so the two must
    // agree for it to return to the same spot.
    _buildingData[spotId] = data;
    if (!data.BuildingDataId.IsEmpty())
        TrackUpgradeLevelFor(data.BuildingDataId, data.UpgradeLevel);
}

void PlayerProfile::TrackUpgradeLevelFor(const Text::FixedText128& buildingId, std::int32_t level) {
    // An existing entry is left alone by emplace and then raised if needed: with 3 stored, level 2
    // keeps 3 and level 5 stores 5.
    auto [it, isNew] = _buildingUpgradeLevels.emplace(buildingId, level);
    if (!isNew) it->second = std::max(it->second, level);
}

std::int32_t PlayerProfile::GetMaxUpgradeLevelFor(const Text::FixedText128& buildingId) {
    // Uses find, so asking about an unknown building gives 0 without adding an entry.
    auto it = _buildingUpgradeLevels.find(buildingId);
    return it == _buildingUpgradeLevels.end() ? 0 : it->second;
}

void PlayerProfile::ClearDayData() {
    PerDayParkingSaveData().clear();
}

}  // namespace lotmerge::Profile
