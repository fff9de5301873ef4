#pragma once
// Turns the JSON of content files into records: one function per file kind. Fields left out
// keep the record's defaults; references are registered with the load context and filled in
// when every file has been read.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentSet.h"
#include "content/loading/Json.h"
#include "content/loading/LoadContext.h"

namespace lotmerge::Content {

class ObjectReader;

class RecordReader {
public:
    RecordReader(LoadContext& context, ContentSet& content)
        : _context(context), _content(content) {}

    // A file under records/: an object whose members are lists of records by kind, and at most
    // one "levelList".
    void ReadRecordsFile(const std::string& file, const Json& root);

    // Files under settings/, one per settings record.
    void ReadGameSettings(const std::string& file, const Json& root);
    void ReadUISettings(const std::string& file, const Json& root);
    void ReadSFXSettings(const std::string& file, const Json& root);
    void ReadFXSettings(const std::string& file, const Json& root);
    void ReadMonetizationSettings(const std::string& file, const Json& root);

    // After every file: fills the record lookup's items and checks that a level list exists.
    void Finish();

    // Where the level list was given (empty file when there is none).
    const Origin& LevelListOrigin() const { return _levelListOrigin; }

private:
    template <typename T, typename ReadFields>
    void ReadList(const Json& list, const Origin& at, RecordKind kind,
                  std::vector<std::unique_ptr<T>>& into, ReadFields&& readFields);

    void ReadCar(ObjectReader& in, Cars::CarData& car);
    void ReadBuilding(ObjectReader& in, Buildings::BuildingData& building);
    void ReadVisitor(ObjectReader& in, Visitors::VisitorData& visitor);
    void ReadLevel(ObjectReader& in, Levels::LevelData& level);
    void ReadMap(ObjectReader& in, Levels::MapData& map);
    void ReadMapElements(ObjectReader& in, std::string_view key,
                         std::vector<Levels::MapElementData>& into);
    void ReadTierTable(ObjectReader& in, Tiering::TieredEntityTable& table);
    void ReadEntityTier(ObjectReader& in, Tiering::EntityTier& tier);
    void ReadLayerMask(ObjectReader& in, RuntimeSettings::LayerMaskObject& mask);
    void ReadLevelList(const Json& list, const Origin& at);
    void ReadAdapter(ObjectReader& in, RuntimeSettings::SettingsRemoteAdapter& settings);

    // Checks that the root is an object and hands it to read; then reports unknown fields.
    template <typename F>
    void ReadSettingsObject(const std::string& file, const Json& root, F&& read);

    LoadContext& _context;
    ContentSet& _content;
    std::vector<IdentifiedRecord*> _identifiedInOrder;
    // Records without a usable id: read for their messages, kept alive until references are
    // resolved (those point into them), never part of the content.
    std::vector<std::unique_ptr<ContentRecord>> _orphans;
    bool _hasLevelList = false;
    Origin _levelListOrigin;
};

}  // namespace lotmerge::Content
