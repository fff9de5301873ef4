#pragma once
// The player profile: the one store of everything that outlives a run (level and day reached,
// coins, settings switches, rate-us bookkeeping, counters, tutorial flags, building spots,
// best upgrade levels, the cars parked when the day began). One per process, loaded once at
// start-up before the world exists, read and changed on the main thread through these static
// members, and written whole to "<data folder>/Data/PlayerData.dat" when the application
// loses focus or is paused (at most once per frame), never when a value changes.
//
// Saving replaces the file atomically (temporary file, flush, rename, folder flush), so a
// failed or interrupted save leaves the previous one whole. A file that was read whole and does
// not parse is moved aside to "PlayerData.dat.corrupt" (".corrupt.2", ... when that is taken:
// an older one is never replaced) before a new profile is used, so the first save does not
// destroy it. A file that could not be read (an I/O error that stays after retries, something
// other than a regular file at its name, or no free name to keep a damaged one) is left alone:
// the run uses a new profile and does not save at all. Loaded values outside their range are
// clamped with a warning naming the field.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "flow/BuildingLevelTable.h"
#include "flow/ColorSerializationSurrogate.h"
#include "flow/PlayerData.h"
#include "frame/FixedText128.h"
#include "platform/rx/Disposable.h"
#include "platform/storage/BinaryFormatter.h"
#include "platform/storage/SurrogateSelector.h"

namespace lotmerge::Profile {

class PlayerProfile {
public:
    PlayerProfile() = delete;

    static constexpr std::string_view DirName = "Data";
    static constexpr std::string_view FileName = "PlayerData.dat";
    static constexpr std::int32_t AppVersion = 1;
    // Where an unreadable save file is kept: FullPath() + CorruptSuffix.
    static constexpr std::string_view CorruptSuffix = ".corrupt";

    // The save file and its folder under the persistent data folder; computed on first use
    // and kept (recomputed only if the data folder is pointed elsewhere meanwhile).
    static const std::string& FullPath();
    static const std::string& DirPath();

    static std::int32_t CurrentLevel() { return _data.CurrentLevel; }
    static void SetCurrentLevel(std::int32_t level) { _data.CurrentLevel = level; }
    // The progress counter (ProgressLevel); negative values are stored as 0.
    static std::int32_t ProgressDay() { return _data.ProgressLevel; }
    static void SetProgressDay(std::int32_t day);
    // Negative values are stored as 0; raises SoftCurrencyChanged with the stored value.
    static std::int64_t SoftCurrency() { return _data.SoftCurrency; }
    static void SetSoftCurrency(std::int64_t coins);
    static std::int64_t UnallocatedCurrency() { return _data.UnallocatedCurrency; }
    static void SetUnallocatedCurrency(std::int64_t coins) { _data.UnallocatedCurrency = coins; }
    // The day list itself, not a copy.
    static std::vector<Cars::CarParkingSaveData>& PerDayParkingSaveData();
    static void SetPerDayParkingSaveData(std::vector<Cars::CarParkingSaveData> list);
    // Sets the haptics disabled flag too, then raises VibroDisabled.
    static bool VibroDisabled() { return _data.VibroDisabled; }
    static void SetVibroDisabled(bool disabled);
    // Sets the listener volume to 0 (disabled) or 1 too, then raises SoundDisabled.
    static bool SoundDisabled() { return _data.SoundDisabled; }
    static void SetSoundDisabled(bool disabled);
    static Data::RateUs::RateUsData RateUsData() { return _data.RateUsData; }
    static void SetRateUsData(const Data::RateUs::RateUsData& data) { _data.RateUsData = data; }
    static std::int32_t TotalSessionsPlayed() { return _data.TotalSessionsPlayed; }
    static void SetTotalSessionsPlayed(std::int32_t n) { _data.TotalSessionsPlayed = n; }
    static Tutorial::TutorialSaveData TutorialData() { return _data.TutorialData; }
    static void SetTutorialData(const Tutorial::TutorialSaveData& data) {
        _data.TutorialData = data;
    }
    static std::int32_t TotalBuildingsPurchased() { return _data.TotalBuildingsPurchased; }
    static void SetTotalBuildingsPurchased(std::int32_t n) { _data.TotalBuildingsPurchased = n; }
    // Best upgrade level ever reached per building kind (BuildingData id), in the order the
    // kinds were first recorded.
    static BuildingLevelTable& BuildingUpgradeLevels() { return _buildingUpgradeLevels; }
    // What stands on each building spot, keyed by the spot's custom id.
    static std::map<std::int32_t, Buildings::BuildingSaveData>& BuildingData() {
        return _buildingData;
    }
    // The record in memory (the building lists in it are only current right after a save).
    static const PlayerData& Data() { return _data; }

    // The start-up reset, run by the earliest start-up hook.
    static void ResetOnReload();
    // Loads the profile; called once by the world bootstrap.
    static void Init();
    // Writes the profile; does nothing before Init or a second time in one frame.
    static void SaveData();
    // Why this run writes no save (the file it loaded could not be read); empty when it does.
    static const std::string& SaveRefusal() { return _saveRefusal; }

    // SoftCurrency += UnallocatedCurrency (saturating, with a warning, at the int64 limits),
    // UnallocatedCurrency = 0, without clamping or raising.
    static void AddUnallocatedCurrency();
    // False and an all-zero record when the spot has none.
    static bool TryGetBuildingDataFor(std::int32_t spotId, Buildings::BuildingSaveData& data);
    static void SetBuildingData(std::int32_t spotId, const Buildings::BuildingSaveData& data);
    // Best levels never go down.
    static void TrackUpgradeLevelFor(const Text::FixedText128& buildingId, std::int32_t level);
    static std::int32_t GetMaxUpgradeLevelFor(const Text::FixedText128& buildingId);
    static void ClearDayData();

private:
    static void LoadData();
    static void PostProcess();
    static void HandleVersioning();
    static void PushBuildingData();
    static void ClampLoadedValues();
    static std::string KeepUnreadableFile();
    // Stops every save of this run; returns the note for the load warning.
    static std::string RefuseSaving(std::string reason);

    static inline std::string _fullPath;
    static inline std::string _dirPath;
    static inline std::uint64_t _pathRevision = 0;
    static inline bool _loadedPreviously = false;
    static inline std::int32_t _lastSavedFrame = -1;
    static inline std::string _saveRefusal;  // why this run does not save; empty: it does
    static inline PlayerData _data;
    static inline storage::BinaryFormatter _bf;
    static inline Surrogates::ColorSerializationSurrogate ColorSS;
    static inline storage::SurrogateSelector Selector;
    static inline std::vector<rx::DisposablePtr> Subs;
    static inline BuildingLevelTable _buildingUpgradeLevels;
    static inline std::map<std::int32_t, Buildings::BuildingSaveData> _buildingData;
};

}  // namespace lotmerge::Profile
