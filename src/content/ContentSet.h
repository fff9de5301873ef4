#pragma once
// Every record loaded from one content folder, owned for the whole run. Records point at each
// other with plain pointers into this set, so it must outlive every user of its records.
// Built by the content loader; read-only afterwards except where records say otherwise.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/AllRecordsLookup.h"
#include "content/audio/AudioEvent.h"
#include "content/records/BuildingData.h"
#include "content/records/CarData.h"
#include "content/records/LevelData.h"
#include "content/records/LevelList.h"
#include "content/records/MapData.h"
#include "content/records/VisitorData.h"
#include "content/settings/FXSettings.h"
#include "content/settings/GameSettings.h"
#include "content/settings/LayerMaskObject.h"
#include "content/settings/MonetizationSettings.h"
#include "content/settings/SFXSettings.h"
#include "content/settings/UISettings.h"
#include "content/tiering/EntityTier.h"
#include "content/tiering/TieredEntityTable.h"

namespace lotmerge::Content {

// Records loaded by resource path live under this folder ("resources/<path>.json").
inline constexpr std::string_view kResourcesFolder = "resources";

class ContentSet {
public:
    ContentSet();
    ContentSet(const ContentSet&) = delete;
    ContentSet& operator=(const ContentSet&) = delete;

    const std::vector<std::unique_ptr<Cars::CarData>>& CarRecords() const { return _cars; }
    const std::vector<std::unique_ptr<Buildings::BuildingData>>& BuildingRecords() const {
        return _buildings;
    }
    const std::vector<std::unique_ptr<Visitors::VisitorData>>& VisitorRecords() const {
        return _visitors;
    }
    const std::vector<std::unique_ptr<Levels::LevelData>>& LevelRecords() const { return _levels; }
    const std::vector<std::unique_ptr<Levels::MapData>>& MapRecords() const { return _maps; }
    const std::vector<std::unique_ptr<Tiering::TieredEntityTable>>& TierTables() const {
        return _tierTables;
    }
    const std::vector<std::unique_ptr<Tiering::EntityTier>>& EntityTiers() const {
        return _entityTiers;
    }
    const std::vector<std::unique_ptr<RuntimeSettings::LayerMaskObject>>& LayerMasks() const {
        return _layerMasks;
    }

    const Levels::LevelList& LevelList() const { return _levelList; }

    RuntimeSettings::GameSettings& GameSettings() { return *_gameSettings; }
    RuntimeSettings::UISettings& UISettings() { return *_uiSettings; }
    RuntimeSettings::MonetizationSettings& MonetizationSettings() { return *_monetizationSettings; }
    RuntimeSettings::FXSettings& FXSettings() { return *_fxSettings; }
    RuntimeSettings::SFXSettings& SFXSettings() { return *_sfxSettings; }
    const RuntimeSettings::GameSettings& GameSettings() const { return *_gameSettings; }
    const RuntimeSettings::UISettings& UISettings() const { return *_uiSettings; }
    const RuntimeSettings::MonetizationSettings& MonetizationSettings() const {
        return *_monetizationSettings;
    }
    const RuntimeSettings::FXSettings& FXSettings() const { return *_fxSettings; }
    const RuntimeSettings::SFXSettings& SFXSettings() const { return *_sfxSettings; }
    // The music settings record at its resource path; null when the content has none.
    const Audio::MusicSettings* MusicSettings() const { return _musicSettings.get(); }

    // Every identified record in load order: the items of the game's record lookup.
    AllRecordsLookup& AllRecords() { return _allRecords; }
    const AllRecordsLookup& AllRecords() const { return _allRecords; }

    // The record with this text id (of any kind; the last one defined when the id is given
    // twice), or null when there is none or it is not a T.
    template <typename T>
    const T* Find(std::string_view id) const {
        const auto it = _byId.find(std::string(id));
        return it == _byId.end() ? nullptr : dynamic_cast<const T*>(it->second);
    }

private:
    friend class RecordReader;
    friend class ContentLoader;

    std::vector<std::unique_ptr<Cars::CarData>> _cars;
    std::vector<std::unique_ptr<Buildings::BuildingData>> _buildings;
    std::vector<std::unique_ptr<Visitors::VisitorData>> _visitors;
    std::vector<std::unique_ptr<Levels::LevelData>> _levels;
    std::vector<std::unique_ptr<Levels::MapData>> _maps;
    std::vector<std::unique_ptr<Tiering::TieredEntityTable>> _tierTables;
    std::vector<std::unique_ptr<Tiering::EntityTier>> _entityTiers;
    std::vector<std::unique_ptr<RuntimeSettings::LayerMaskObject>> _layerMasks;
    Levels::LevelList _levelList;
    std::unique_ptr<RuntimeSettings::GameSettings> _gameSettings;
    std::unique_ptr<RuntimeSettings::UISettings> _uiSettings;
    std::unique_ptr<RuntimeSettings::MonetizationSettings> _monetizationSettings;
    std::unique_ptr<RuntimeSettings::FXSettings> _fxSettings;
    std::unique_ptr<RuntimeSettings::SFXSettings> _sfxSettings;
    std::unique_ptr<Audio::MusicSettings> _musicSettings;
    AllRecordsLookup _allRecords;
    std::unordered_map<std::string, ContentRecord*> _byId;
};

}  // namespace lotmerge::Content
