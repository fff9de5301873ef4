#include "flow/PlayerProfile.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "flow/PlayerDataFormat.h"
#include "frame/Hub.h"
#include "frame/SystemExt.h"
#include "platform/audio/Audio.h"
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

}  // namespace

const std::string& PlayerProfile::DirPath() {
    if (_dirPath.empty() || _pathRevision != storage::DataFolder::Revision()) {
        _pathRevision = storage::DataFolder::Revision();
        _dirPath = (storage::DataFolder::Path() / DirName).string();
        _fullPath = (fs::path(_dirPath) / FileName).string();
    }
    return _dirPath;
}

const std::string& PlayerProfile::FullPath() {
    DirPath();
    return _fullPath;
}

void PlayerProfile::SetProgressDay(std::int32_t day) {
    _data.ProgressLevel = std::max(day, 0);
}

void PlayerProfile::SetSoftCurrency(std::int64_t coins) {
    _data.SoftCurrency = std::max<std::int64_t>(coins, 0);
    Hub::SoftCurrencyChanged.OnNext(_data.SoftCurrency);
}

std::vector<Cars::CarParkingSaveData>& PlayerProfile::PerDayParkingSaveData() {
    if (!_data.CarParkingDayData) _data.CarParkingDayData.emplace();
    return *_data.CarParkingDayData;
}

void PlayerProfile::SetPerDayParkingSaveData(std::vector<Cars::CarParkingSaveData> list) {
    _data.CarParkingDayData = std::move(list);
}

void PlayerProfile::SetVibroDisabled(bool disabled) {
    _data.VibroDisabled = disabled;
    haptics::Backend().SetDisabled(disabled);
    Hub::VibroDisabled.OnNext(disabled);
}

void PlayerProfile::SetSoundDisabled(bool disabled) {
    _data.SoundDisabled = disabled;
    audio::SetListenerVolume(disabled ? 0.0f : 1.0f);
    Hub::SoundDisabled.OnNext(disabled);
}

void PlayerProfile::ResetOnReload() {
    Selector = storage::SurrogateSelector();
    ColorSS = Surrogates::ColorSerializationSurrogate();
    _bf = storage::BinaryFormatter();
    _loadedPreviously = false;
    _lastSavedFrame = -1;
    _buildingData.clear();
    _buildingUpgradeLevels.clear();
    EntitiesExt::SystemExt::SafeDispose(Subs);
}

void PlayerProfile::Init() {
    Selector.AddSurrogate<engine::Color>(ColorSS);
    _bf.SetSurrogateSelector(&Selector);

    LoadData();
    PostProcess();
    HandleVersioning();
    _loadedPreviously = true;

    Subs.push_back(rx::OnApplicationFocus().Subscribe([](bool hasFocus) {
        if (!hasFocus) SaveData();
    }));
    Subs.push_back(rx::OnApplicationPause().Subscribe([](bool paused) {
        if (paused) SaveData();
    }));
}

void PlayerProfile::LoadData() {
    const fs::path path = FullPath();
    std::error_code ec;
    if (!fs::exists(path, ec) && !ec) {
        _data = PlayerData();
        return;
    }
    std::optional<PlayerData> loaded;
    std::string closeFailure;
    try {
        const std::vector<std::uint8_t> bytes =
            storage::ReadFile(path, kMaxFileBytes, &closeFailure);
        loaded = PlayerDataFormat::FromGraph(_bf.Deserialize(bytes, PlayerDataFormat::Limits));
    } catch (const std::exception& e) {
        log::Warning("PlayerProfile:: Failed to load player data ({}{}). Using new instance",
                     e.what(), KeepUnreadableFile());
    }
    _data = loaded ? std::move(*loaded) : PlayerData();
    if (!closeFailure.empty())
        log::Warning("PlayerProfile:: Failed to load data stream. Reason: {}", closeFailure);
}

// Moves the unreadable file aside so that the next save cannot destroy the player's progress;
// returns the note for the load warning.
std::string PlayerProfile::KeepUnreadableFile() {
    const std::string kept = FullPath() + std::string(CorruptSuffix);
    std::error_code ec;
    fs::rename(FullPath(), kept, ec);
    if (ec) return "; could not keep the unreadable file as " + kept + ": " + ec.message();
    return "; the unreadable file is kept as " + kept;
}

void PlayerProfile::PostProcess() {
    audio::SetListenerVolume(_data.SoundDisabled ? 0.0f : 1.0f);
    haptics::Backend().SetDisabled(_data.VibroDisabled);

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

void PlayerProfile::HandleVersioning() {
    if (_data.Version != AppVersion) _data.Version = AppVersion;
}

void PlayerProfile::SaveData() {
    const std::int32_t frame = engine::Time::FrameCount();
    if (!_loadedPreviously || frame == _lastSavedFrame) return;
    PushBuildingData();
    try {
        fs::create_directories(DirPath());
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
    _lastSavedFrame = frame;
}

void PlayerProfile::PushBuildingData() {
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
    _data.SoftCurrency += _data.UnallocatedCurrency;
    _data.UnallocatedCurrency = 0;
}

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
    _buildingData[spotId] = data;
    if (!data.BuildingDataId.IsEmpty())
        TrackUpgradeLevelFor(data.BuildingDataId, data.UpgradeLevel);
}

void PlayerProfile::TrackUpgradeLevelFor(const Text::FixedText128& buildingId, std::int32_t level) {
    auto [it, isNew] = _buildingUpgradeLevels.emplace(buildingId, level);
    if (!isNew) it->second = std::max(it->second, level);
}

std::int32_t PlayerProfile::GetMaxUpgradeLevelFor(const Text::FixedText128& buildingId) {
    auto it = _buildingUpgradeLevels.find(buildingId);
    return it == _buildingUpgradeLevels.end() ? 0 : it->second;
}

void PlayerProfile::ClearDayData() {
    PerDayParkingSaveData().clear();
}

}  // namespace lotmerge::Profile
