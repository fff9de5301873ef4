/*
 * Fills the content store from parsed JSON: one entry point takes a file of record lists, and the
 * others take one settings object each. Record lists go through a shared template that builds a
 * record per entry, lets a kind-specific function read its fields, and then registers it under its
 * id. Problems go to the load context, and reading carries on with the next field or entry, so one
 * pass can report many of them. References are handed over as an id plus an assignment into the
 * target field, which is why records and list slots must keep their addresses. The finishing step
 * comes after the record files, because it passes on the records gathered while reading them.
 */
#include "content/loading/RecordReader.h"

#include <fmt/format.h>

#include <array>
#include <string_view>
#include <unordered_map>

#include "content/loading/ObjectReader.h"
#include "platform/store/StorePage.h"

namespace lotmerge::Content {

namespace {

// Highest tier accepted, itself included, for cars, levels and entity tiers alike: 999 passes and
// 1000 is reported.
constexpr std::int64_t kMaxTier = 999;

// Used only to suggest a name for an unknown key. The real dispatch is the if chain in
// ReadRecordsFile, so a new list has to be added in both places.
const std::array<std::string_view, 9> kRecordLists = {"cars",        "buildings",  "visitors",
                                                      "levels",      "maps",       "tierTables",
                                                      "entityTiers", "layerMasks", "levelList"};

}  // namespace

// Reads one list of records of a single kind and appends them to into, so lists of the same kind
// from several files add up in the order they are read. T must be constructible from the id text.
// An entry that is not an object is reported and skipped without stopping the rest.
template <typename T, typename ReadFields>
void RecordReader::ReadList(const Json& list, const Origin& at, RecordKind kind,
                            std::vector<std::unique_ptr<T>>& into, ReadFields&& readFields) {
    if (!list.is_array()) {
        _context.Error(
            at, fmt::format("expected a list of {}s", KindName(kind)) + ObjectReader::Got(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Origin where = at.Child(i);
        if (!list[i].is_object()) {
            _context.Error(where, fmt::format("expected {} (an object)", KindsText(Mask(kind))) +
                                      ObjectReader::Got(list[i]));
            continue;
        }
        ObjectReader in(_context, list[i], where);
        std::string id;
        const bool hasId = in.Id(id);
        // The record is built and its fields are read even when the id was unusable, so mistakes
        // in the other fields show up in the same load.
        auto record = std::make_unique<T>(id);
        readFields(in, *record);
        in.Finish();
        if (!hasId) {
            // A record without a usable id cannot be looked up, but it must not be destroyed here:
            // Ref's assignments hold the addresses of its fields. Keeping it in _orphans keeps
            // those addresses valid.
            _orphans.push_back(std::move(record));
            continue;
        }
        _context.Define(id, kind, record.get(), where);
        // When an id is repeated, the later record takes over this lookup entry, while the earlier
        // one stays alive in its own list.
        _content._byId.insert_or_assign(id, record.get());
        // Settled at compile time by the record type, since only types derived from
        // IdentifiedRecord convert to the pointer stored here. The order of reading is kept for
        // Finish().
        if constexpr (std::is_base_of_v<IdentifiedRecord, T>) {
            _identifiedInOrder.push_back(record.get());
        }
        // This has to come last, because record is null after the move and the lines above need
        // its pointer. Moving the unique_ptr leaves the record where it is, so the raw pointers
        // already handed out stay valid even when the vector grows.
        into.push_back(std::move(record));
    }
}

// Picks the kind, the destination and the field reader for each top-level key. A key with a bad
// value does not keep the other keys from being read.
void RecordReader::ReadRecordsFile(const std::string& file, const Json& root) {
    const Origin top{file, ""};
    if (!root.is_object()) {
        _context.Error(top, "expected an object of record lists (\"cars\": [...], ...)" +
                                ObjectReader::Got(root));
        return;
    }
    for (const auto& [key, value] : root.items()) {
        const Origin at = top.Child(key);
        if (key == "cars") {
            ReadList(value, at, RecordKind::Car, _content._cars,
                     [this](ObjectReader& in, Cars::CarData& r) { ReadCar(in, r); });
        } else if (key == "buildings") {
            ReadList(value, at, RecordKind::Building, _content._buildings,
                     [this](ObjectReader& in, Buildings::BuildingData& r) { ReadBuilding(in, r); });
        } else if (key == "visitors") {
            ReadList(value, at, RecordKind::Visitor, _content._visitors,
                     [this](ObjectReader& in, Visitors::VisitorData& r) { ReadVisitor(in, r); });
        } else if (key == "levels") {
            ReadList(value, at, RecordKind::Level, _content._levels,
                     [this](ObjectReader& in, Levels::LevelData& r) { ReadLevel(in, r); });
        } else if (key == "maps") {
            ReadList(value, at, RecordKind::Map, _content._maps,
                     [this](ObjectReader& in, Levels::MapData& r) { ReadMap(in, r); });
        } else if (key == "tierTables") {
            ReadList(
                value, at, RecordKind::TierTable, _content._tierTables,
                [this](ObjectReader& in, Tiering::TieredEntityTable& r) { ReadTierTable(in, r); });
        } else if (key == "entityTiers") {
            ReadList(value, at, RecordKind::EntityTier, _content._entityTiers,
                     [this](ObjectReader& in, Tiering::EntityTier& r) { ReadEntityTier(in, r); });
        } else if (key == "layerMasks") {
            ReadList(value, at, RecordKind::LayerMask, _content._layerMasks,
                     [this](ObjectReader& in, RuntimeSettings::LayerMaskObject& r) {
                         ReadLayerMask(in, r);
                     });
        } else if (key == "levelList") {
            // Not a list of records but of ids that refer to levels, so it bypasses ReadList and
            // defines nothing.
            ReadLevelList(value, at);
        } else {
            // ClosestMatch gets strings, hence the copy of the string_view table. An empty hint
            // means there is no name to suggest, and the message then says that the key is
            // ignored.
            const std::vector<std::string> names(kRecordLists.begin(), kRecordLists.end());
            const std::string hint = ClosestMatch(key, names);
            _context.Warning(
                at,
                fmt::format("unknown record list \"{}\"{}", key,
                            hint.empty() ? " (it is ignored)"
                                         : fmt::format(" (did you mean \"{}\"?)", hint)),
                true);
        }
    }
}

void RecordReader::ReadCar(ObjectReader& in, Cars::CarData& car) {
    in.Float("lineMoveSpeed", car._lineMoveSpeed, Bound::Positive);
    in.Float("parkingMoveSpeed", car._parkingMoveSpeed, Bound::Positive);
    in.Float("rotationSpeed", car._rotationSpeed, Bound::Positive);
    in.Int("reward", car._reward, 0);
    in.Int("tier", car._tier, 0, kMaxTier);
    in.Float("spawnWeight", car._spawnWeight, Bound::NonNegative);
    in.Template("modelTemplate", car._modelTemplate);
    in.Effect("mergeVFX", car._mergeVFX);
    // Only a car is accepted as the target. The assignment keeps the address of this field, which
    // holds because ReadList creates each car on the heap and never moves it.
    in.Ref("nextUpgradeData", car._nextUpgradeData, Mask(RecordKind::Car));
}

void RecordReader::ReadBuilding(ObjectReader& in, Buildings::BuildingData& building) {
    in.Template("modelTemplate", building._modelTemplate);
    in.Effect("mergeVFX", building._mergeVFX);
    in.Int("maxUpgradeLevel", building._maxUpgradeLevel, 0);
}

void RecordReader::ReadVisitor(ObjectReader& in, Visitors::VisitorData& visitor) {
    // The result is false only when a field was given but unusable; a field left out counts as
    // fine and keeps its default. The check below therefore also compares a given value with a
    // default: with a default maximum of 3, a file that sets only moveSpeedMin to 5 is reported.
    // Equal speeds pass.
    const bool minOk = in.Float("moveSpeedMin", visitor._moveSpeedMin, Bound::Positive);
    const bool maxOk = in.Float("moveSpeedMax", visitor._moveSpeedMax, Bound::Positive);
    in.Float("rotationSpeed", visitor._rotationSpeed, Bound::Positive);
    in.Float("endPointTolerance", visitor._endPointTolerance, Bound::NonNegative);
    if (minOk && maxOk && visitor._moveSpeedMin > visitor._moveSpeedMax) {
        // Points the message at a field that is in the file: the maximum if it was given,
        // otherwise the minimum.
        in.Error(in.Has("moveSpeedMax") ? "moveSpeedMax" : "moveSpeedMin",
                 fmt::format("moveSpeedMin {} is above moveSpeedMax {}", visitor._moveSpeedMin,
                             visitor._moveSpeedMax));
    }
}

void RecordReader::ReadLevel(ObjectReader& in, Levels::LevelData& level) {
    in.Ref("map", level._map, Mask(RecordKind::Map));
    in.Range2("carGenerationDelay", level._carGenerationDelay, Bound::NonNegative);
    in.Float("carWaitDelay", level._carWaitDelay, Bound::NonNegative);
    in.Int("completionReward", level._completionReward, 0);
    // Despite its name, this field refers to a single entity tier and not to a tier table.
    in.Ref("buildingTable", level._buildingTable, Mask(RecordKind::EntityTier));
    in.Int("initialSpawnTier", level._initialSpawnTier, 0, kMaxTier);
    in.Int("initialCarsOnParking", level._initialCarsOnParking, 0);
    const bool minOk = in.Int("minCarSpawnTier", level._minCarSpawnTier, 0, kMaxTier);
    const bool maxOk = in.Int("maxCarSpawnTier", level._maxCarSpawnTier, 0, kMaxTier);
    in.Bool("tiersAffectMergedCars", level._tiersAffectMergedCars);
    in.Int("maxCarsPerLine", level._maxCarsPerLine, 1);
    in.Bool("hasTutorial", level._hasTutorial);
    const bool parkOk = in.Int("carsToParkPerDayToWin", level._carsToParkPerDayToWin, 1);
    const bool spawnOk = in.Int("maxCarsToSpawnPerDay", level._maxCarsToSpawnPerDay, 1);
    in.RefList("excludeCarsFromSpawning", level._excludeCarsFromSpawning, Mask(RecordKind::Car));

    // Skipped when either tier was already reported, since the comparison would then use a default
    // that the file meant to replace. A range of one tier, such as 4 to 4, is allowed.
    if (minOk && maxOk && level._minCarSpawnTier > level._maxCarSpawnTier) {
        in.Error(in.Has("maxCarSpawnTier") ? "maxCarSpawnTier" : "minCarSpawnTier",
                 fmt::format("minCarSpawnTier {} is above maxCarSpawnTier {}",
                             level._minCarSpawnTier, level._maxCarSpawnTier));
    }
    // Only a warning, as the values are usable on their own. For example, 10 cars to park with at
    // most 8 spawned is reported, while 8 and 8 passes because every car can still be parked.
    if (parkOk && spawnOk && level._carsToParkPerDayToWin > level._maxCarsToSpawnPerDay) {
        in.Warning(
            in.Has("carsToParkPerDayToWin") ? "carsToParkPerDayToWin" : "maxCarsToSpawnPerDay",
            fmt::format("a day asks for {} parked cars but spawns at most {}: only cars that "
                        "arrive count, so its days can only fail",
                        level._carsToParkPerDayToWin, level._maxCarsToSpawnPerDay));
    }
}

void RecordReader::ReadMapElements(ObjectReader& in, std::string_view key,
                                   std::vector<Levels::MapElementData>& into) {
    // Maps each custom id to the place that first used it. It lives for one call, so ids are
    // compared within one list and not between a map's two lists.
    std::unordered_map<std::int32_t, Origin> ids;
    in.ObjectList(key, [&](ObjectReader& element) {
        // Filled as a local and moved into the list at the end, so an accessor that keeps its
        // target's address, as Ref does, must not be pointed at one of its fields.
        Levels::MapElementData data;
        element.String("name", data.Name);
        element.Vec3("position", data.Position);
        element.Rotation("rotation", data.Rotation);
        element.Vec3("scale", data.Scale);
        // A missing template is reported against the whole element, because there is no field to
        // point at. A template that is present but unusable is left to the Template call.
        if (!element.Has("template")) {
            element.Context().Error(element.Where(), "a map element needs a \"template\"");
        }
        element.Template("template", data.Template);
        element.Int("customId", data.CustomId, 0);
        // Elements still holding NoId are left out, or they would all clash with one another. If
        // two elements use 7, the second emplace adds nothing and it refers to the first one's
        // origin, which the message quotes. The element is kept in the list either way.
        if (data.CustomId != Levels::MapElementData::NoId) {
            const auto [it, added] = ids.emplace(data.CustomId, element.At("customId"));
            if (!added) {
                element.Error("customId",
                              fmt::format("customId {} is already used at {}", data.CustomId,
                                          _context.Describe(it->second)));
            }
        }
        into.push_back(std::move(data));
    });
}

void RecordReader::ReadMap(ObjectReader& in, Levels::MapData& map) {
    in.Data("pathfindingGraph", map._pathfindingGraph);
    ReadMapElements(in, "elements", map._elements);
    ReadMapElements(in, "editorOnlyElements", map._editorOnlyElements);
}

void RecordReader::ReadTierTable(ObjectReader& in, Tiering::TieredEntityTable& table) {
    // The result has one slot per entry of the file, in the same order; a reference that does not
    // resolve leaves null in its slot instead of shifting the later tiers.
    in.RefList("tiers", table._tiers, Mask(RecordKind::EntityTier));
}

void RecordReader::ReadEntityTier(ObjectReader& in, Tiering::EntityTier& tier) {
    in.Int("spawnTier", tier._spawnTier, 0, kMaxTier);
    in.ObjectList("weightedObjects", [&](ObjectReader& entry) {
        // Taken before emplace_back, so it is the position of the new entry: 0 for the first, 1
        // for the second. The reference on the next line is good only until another entry is
        // added, so it must not be captured by the assignment below.
        const std::size_t index = tier._weightedObjects.size();
        Tiering::WeightedRecord& weighted = tier._weightedObjects.emplace_back();
        entry.Float("weight", weighted.Weight, Bound::NonNegative);
        if (!entry.Has("record")) entry.Context().Error(entry.Where(), "missing \"record\"");
        // By index: the list may still grow and move its entries.
        entry.RefWith("record", RecordKind::Car | RecordKind::Building,
                      [owner = &tier, index](ContentRecord* r) {
                          // The owner pointer stays valid because the tier itself sits on the
                          // heap; only its entries may move. Record takes the pointer without a
                          // cast, since the target may be a car or a building.
                          owner->_weightedObjects[index].Record = r;
                      });
    });
}

void RecordReader::ReadLayerMask(ObjectReader& in, RuntimeSettings::LayerMaskObject& mask) {
    in.LayerBits("mask", mask._mask);
}

void RecordReader::ReadLevelList(const Json& list, const Origin& at) {
    // The flag is a member, so one level list is accepted over all the files this reader handles.
    // Refusing a second one also protects the slot addresses taken below, which another assign
    // could leave dangling.
    if (_hasLevelList) {
        _context.Error(at, fmt::format("a second level list; the first is at {}",
                                       _context.Describe(_levelListOrigin)));
        return;
    }
    // Set before the type is checked, so a malformed first list still counts as the one list and a
    // later one is refused.
    _hasLevelList = true;
    _levelListOrigin = at;
    if (!list.is_array()) {
        _context.Error(at, "expected a list of level ids" + ObjectReader::Got(list));
        return;
    }
    auto& levels = _content._levelList._availableLevels;
    // Sized once, before any slot address is taken, and it must not be resized afterwards. Slots
    // match positions in the file: for ["a", 3, "b"] there are three, the middle one stays null,
    // and the other two are left to their references.
    levels.assign(list.size(), nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Origin where = at.Child(i);
        // The type test has to come first, because get_ref may only be asked for a string when the
        // value is one.
        if (!list[i].is_string() || list[i].get_ref<const std::string&>().empty()) {
            _context.Error(where, "expected the id of a level" + ObjectReader::Got(list[i]));
            continue;
        }
        const Levels::LevelData** slot = &levels[i];
        // The cast gives null for a record that is not a level, so a slot holds either a level or
        // null.
        _context.Refer(
            list[i].get<std::string>(), Mask(RecordKind::Level), where,
            [slot](ContentRecord* r) { *slot = dynamic_cast<const Levels::LevelData*>(r); });
    }
}

// Reads the part that game, UI and monetization settings share. It takes the caller's reader
// rather than making its own, so these keys and the caller's keys are known to the same Finish()
// and neither set is reported as unknown.
void RecordReader::ReadAdapter(ObjectReader& in, RuntimeSettings::SettingsRemoteAdapter& settings) {
    std::unordered_map<std::string, Origin> seen;
    in.ObjectList("localProperties", [&](ObjectReader& entry) {
        RuntimeSettings::LocalSettingsData data;
        if (!entry.Has("id")) entry.Context().Error(entry.Where(), "missing \"id\"");
        entry.String("id", data.Id);
        entry.Bool("useRemoteSettings", data.UseRemoteSettings);
        std::string type;
        entry.String("settingType", type);
        static constexpr std::array<std::pair<std::string_view, RuntimeSettings::SettingType>, 6>
            kTypes{{{"Undefined", RuntimeSettings::SettingType::Undefined},
                    {"Float", RuntimeSettings::SettingType::Float},
                    {"Int", RuntimeSettings::SettingType::Int},
                    {"Bool", RuntimeSettings::SettingType::Bool},
                    {"Long", RuntimeSettings::SettingType::Long},
                    {"String", RuntimeSettings::SettingType::String}}};
        // An empty or absent type keeps the default. Names must match exactly, so "float" is
        // reported while "Float" is accepted; after an unknown name the default stays as well.
        if (!type.empty()) {
            bool found = false;
            for (const auto& [name, value] : kTypes) {
                if (name == type) {
                    data.SettingType = value;
                    found = true;
                }
            }
            if (!found) {
                entry.Error("settingType",
                            fmt::format("unknown setting type \"{}\" (Undefined, Float, Int, "
                                        "Bool, Long or String)",
                                        type));
            }
        }
        // All the value fields are read whatever the type is, so an entry of type Int may also
        // carry a floatValue without a warning.
        entry.Float("floatValue", data.FloatValue);
        entry.Int("intValue", data.IntValue);
        entry.Int64("longValue", data.LongValue);
        entry.Bool("boolValue", data.BoolValue);
        entry.String("stringValue", data.StringValue);
        // Must run before data is moved away below. The map keeps its own copy of the id, and a
        // failed emplace leaves the first origin in place, so a third duplicate also points to the
        // first. Duplicates are still added to the list.
        const auto [it, added] = seen.emplace(data.Id, entry.At("id"));
        if (!added) {
            entry.Warning("id", fmt::format("duplicate local setting \"{}\" (first at {}); the "
                                            "game keeps the first",
                                            data.Id, _context.Describe(it->second)));
        }
        settings._localProperties.push_back(std::move(data));
    });
    in.Object("floatFormat", [&](ObjectReader& format) {
        format.String("decimalSeparator", settings._floatFormat.DecimalSeparator);
        format.Int("decimalDigits", settings._floatFormat.DecimalDigits, 0, 9);
    });
}

// Common frame of the settings files: checks that the root is an object, runs read on it, then
// lets Finish() warn about leftover keys. Finish() has to follow read, since a key counts as known
// only once it was asked for. With a wrong root, read is not called and the settings stay as they
// were.
template <typename F>
void RecordReader::ReadSettingsObject(const std::string& file, const Json& root, F&& read) {
    const Origin top{file, ""};
    if (!root.is_object()) {
        _context.Error(top, "expected an object of settings" + ObjectReader::Got(root));
        return;
    }
    ObjectReader in(_context, root, top);
    read(in);
    in.Finish();
}

void RecordReader::ReadGameSettings(const std::string& file, const Json& root) {
    // The settings object must already exist, as it is written in place; fields missing from the
    // file keep the values it holds.
    auto& s = *_content._gameSettings;
    ReadSettingsObject(file, root, [&](ObjectReader& in) {
        ReadAdapter(in, s);
        in.Template("carTemplate", s._carTemplate);
        in.Template("buildingTemplate", s._buildingTemplate);
        in.Template("visitorTemplate", s._visitorTemplate);
        in.Ref("carTable", s._carTable, Mask(RecordKind::TierTable));
        in.Float("carMovementDelay", s._carMovementDelay, Bound::NonNegative);
        in.Float("carCastRadius", s._carCastRadius, Bound::Positive);
        in.Float("roadBlockTestDistance", s._roadBlockTestDistance, Bound::Positive);
        in.Float("distanceBetweenCars", s._distanceBetweenCars, Bound::NonNegative);
        in.Float("spotTolerance", s._spotTolerance, Bound::NonNegative);
        in.Float("inputDepth", s._inputDepth, Bound::Positive);
        in.Float("buildingPurchaseCastRadius", s._buildingPurchaseCastRadius, Bound::Positive);
        in.Float("dragCastRadius", s._dragCastRadius, Bound::Positive);
        in.Vec3("objectOffset", s._objectOffset);
        in.Float("mergeCastTestRadius", s._mergeCastTestRadius, Bound::Positive);
        // Pairs each key with the address of its member, so that the warning and the reference
        // share one loop. Dereferencing field gives the member of s itself, not a copy, and that
        // is what Ref will assign to.
        const std::pair<std::string_view, const RuntimeSettings::LayerMaskObject**> masks[] = {
            {"carMask", &s._carMask},           {"roadBlockMask", &s._roadBlockMask},
            {"obstacleMask", &s._obstacleMask}, {"buildingMask", &s._buildingMask},
            {"dragMask", &s._dragMask},         {"groundDragMask", &s._groundDragMask},
            {"mergeMask", &s._mergeMask},       {"rewardDetectionMask", &s._rewardDetectionMask}};
        for (const auto& [key, field] : masks) {
            // A query against no layer finds nothing, which is never what a designer wants.
            if (!in.Has(key)) {
                // An explicit null counts as not set and is warned about too. A mask that names an
                // unusable record is left to the reference below.
                in.Warning(key,
                           fmt::format("\"{}\" is not set: its physics queries hit nothing", key));
            }
            in.Ref(key, *field, Mask(RecordKind::LayerMask));
        }
        in.Int("baseBuildingPrice", s._baseBuildingPrice, 0);
        in.Int("extraBuildingCostPerPurchase", s._extraBuildingCostPerPurchase, 0);
    });
}

void RecordReader::ReadUISettings(const std::string& file, const Json& root) {
    auto& s = *_content._uiSettings;
    ReadSettingsObject(file, root, [&](ObjectReader& in) {
        ReadAdapter(in, s);
        in.Template("rewardTemplate", s._rewardTemplate);
        in.Float("tutorialScrollDuration", s._tutorialScrollDuration, Bound::Positive);
        // It becomes part of the store page's address: nothing but an identifier may.
        std::string id = s._applicationId;
        // Read into a local copy, so a malformed id never reaches the settings. As the copy starts
        // from the current value, that value is checked as well when the field is left out.
        in.String("applicationId", id);
        if (store::IsValidApplicationId(id))
            s._applicationId = id;
        else
            in.Error("applicationId",
                     "must be an application id (letters, digits, '_' and '.', starting with a "
                     "letter, at most 150 bytes)");
    });
}

void RecordReader::ReadSFXSettings(const std::string& file, const Json& root) {
    auto& s = *_content._sfxSettings;
    ReadSettingsObject(file, root, [&](ObjectReader& in) {
        in.AudioEvent("carMerged", s._carMerged);
        in.AudioEvent("buildingMerged", s._buildingMerged);
        in.AudioEvent("buildingPurchased", s._buildingPurchased);
        in.AudioEvent("roadBlockReached", s._roadBlockReached);
        in.AudioEvent("dayComplete", s._dayComplete);
        in.AudioEvent("levelComplete", s._levelComplete);
    });
}

void RecordReader::ReadFXSettings(const std::string& file, const Json& root) {
    auto& s = *_content._fxSettings;
    ReadSettingsObject(file, root, [&](ObjectReader& in) {
        in.Effect("purchaseVFX", s._purchaseVFX);
        in.Effect("coinLandedVFX", s._coinLandedVFX);
        in.Vec3("coinSparkleAt", s._coinSparkleAt);
        // Checked after reading, so a default that was kept is tested too. The screen edges are
        // included and a depth of 0 is not: [1, 0, 0.5] passes, while [0.5, 1.2, 3] fails on its
        // second number.
        if (s._coinSparkleAt.x < 0 || s._coinSparkleAt.x > 1 || s._coinSparkleAt.y < 0 ||
            s._coinSparkleAt.y > 1 || s._coinSparkleAt.z <= 0)
            in.Error("coinSparkleAt",
                     "expected [x, y, depth]: a screen point 0..1 from the bottom-left corner "
                     "and a depth in front of the camera above 0");
    });
}

void RecordReader::ReadMonetizationSettings(const std::string& file, const Json& root) {
    auto& s = *_content._monetizationSettings;
    // Only the shared adapter keys are read here, so any other key in this file draws a warning.
    ReadSettingsObject(file, root, [&](ObjectReader& in) { ReadAdapter(in, s); });
}

// Hands over the identified records in reading order, so it belongs after the last record file.
// Orphans are not among them, because ReadList sets them aside before it reaches that list.
void RecordReader::Finish() {
    _content._allRecords.SetItems(_identifiedInOrder);
}

}  // namespace lotmerge::Content
