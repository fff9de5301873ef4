/*
 * Looks for faults that show only when the loaded records are seen together, and reports them
 * through the load context without changing a record. References must be resolved by then: null
 * entries in the level list and car table are skipped, and a level's absent map or building table
 * is an error only if the context has no message for that place yet. The list and the car table
 * come first, then each level against its buildings and the car table, then the upgrade chains.
 */
#include "content/loading/ContentValidator.h"

#include <fmt/format.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lotmerge::Content {

namespace {

const Origin kGameSettings{"settings/game.json", ""};

}  // namespace

// Gives the place of a record, or of one field in it, for a message. A record with no known origin
// yields an empty one, so its message still goes out, only without a file.
Origin ContentValidator::Where(const ContentRecord& record, std::string_view field) const {
    const Origin* origin = _context.OriginOf(&record);
    Origin at = origin ? *origin : Origin{};
    return field.empty() ? at : at.Child(field);
}

void ContentValidator::Run() {
    CheckLevelList();
    CheckCarTable();
    for (const auto& level : _content.LevelRecords())
        CheckLevel(*level);
    CheckCarLadders();
}

void ContentValidator::CheckLevelList() {
    // With no list at all the check ends here; otherwise each level would also draw a warning that
    // it is never played.
    if (_levelListOrigin.File.empty()) {
        _context.Error({"records", ""},
                       "no level list: add \"levelList\": [\"<level id>\", ...] to a file in "
                       "records/");
        return;
    }
    const auto& levels = _content.LevelList().AllLevels();
    if (levels.empty()) _context.Error(_levelListOrigin, "the level list is empty");
    // Maps a level to the first index that lists it. emplace keeps that index on repeats, so a
    // level at 0, 2 and 4 is warned about at 2 and 4, both pointing to 0. The loop below uses the
    // same map to find unlisted levels.
    std::unordered_map<const Levels::LevelData*, std::size_t> seen;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] == nullptr) continue;
        const auto [it, added] = seen.emplace(levels[i], i);
        if (!added) {
            _context.Warning(_levelListOrigin.Child(i),
                             fmt::format("level \"{}\" is listed twice (also at index {})",
                                         levels[i]->StringId(), it->second));
        }
    }
    for (const auto& level : _content.LevelRecords()) {
        if (!seen.contains(level.get())) {
            _context.Warning(Where(*level, "id"),
                             fmt::format("level \"{}\" is not in the level list, so it is never "
                                         "played",
                                         level->StringId()));
        }
    }
}

void ContentValidator::CheckLevel(const Levels::LevelData& level) {
    // A field that was given but did not resolve has been reported already.
    if (level.Map() == nullptr && !_context.Mentions(Where(level, "map"))) {
        _context.Error(Where(level), "a level needs a \"map\"");
    }
    if (level.BuildingTable() == nullptr) {
        if (!_context.Mentions(Where(level, "buildingTable"))) {
            _context.Error(Where(level), "a level needs a \"buildingTable\"");
        }
    } else {
        CheckTierHolds(*level.BuildingTable(), RecordKind::Building,
                       fmt::format("level \"{}\" buys buildings from it", level.StringId()));
    }

    const Tiering::TieredEntityTable* table = _content.GameSettings().CarTable();
    if (table == nullptr) return;  // reported once for the settings
    const auto missing = [&](std::int32_t tier) {
        const Tiering::EntityTier* found = nullptr;
        return !table->TryFindTier(tier, found);
    };
    if (missing(level.InitialSpawnTier())) {
        _context.Error(Where(level, "initialSpawnTier"),
                       fmt::format("the car table \"{}\" has no tier {}", table->StringId(),
                                   level.InitialSpawnTier()));
    }
    // Missing tiers are gathered into one message, without the initial tier, which has its own
    // error above. With spawn tiers 1 to 5, initial tier 2 and a table holding 1 and 3, this gives
    // "4, 5". A minimum above the maximum checks nothing.
    std::string absent;
    for (std::int32_t t = level.MinCarSpawnTier(); t <= level.MaxCarSpawnTier(); ++t) {
        if (t == level.InitialSpawnTier() || !missing(t)) continue;
        absent += (absent.empty() ? "" : ", ") + std::to_string(t);
    }
    if (!absent.empty()) {
        _context.Error(Where(level, "maxCarSpawnTier"),
                       fmt::format("the car table \"{}\" has no tier {} (the level spawns tiers "
                                   "{} to {})",
                                   table->StringId(), absent, level.MinCarSpawnTier(),
                                   level.MaxCarSpawnTier()));
    }
}

// The message points at the entry in the tier's own record and names the user in its text, because
// one tier can serve several levels; each of them then gets its own message.
void ContentValidator::CheckTierHolds(const Tiering::EntityTier& tier, RecordKind kind,
                                      const std::string& use) {
    const Origin list = Where(tier, "weightedObjects");
    if (tier.WeightedObjects().empty()) {
        _context.Warning(list, fmt::format("\"{}\" is empty but {}", tier.Name(), use));
    }
    for (std::size_t i = 0; i < tier.WeightedObjects().size(); ++i) {
        const ContentRecord* record = tier.WeightedObjects()[i].Record;
        const LoadContext::Definition* def = record ? _context.Find(record->Name()) : nullptr;
        // Without a record or a definition for its name there is no kind to compare, so the entry
        // is passed over.
        if (def == nullptr || def->Kind == kind) continue;
        _context.Error(list.Child(i).Child("record"),
                       fmt::format("\"{}\" is {}, but {}, which needs {}", record->Name(),
                                   KindsText(Mask(def->Kind)), use, KindsText(Mask(kind))));
    }
}

void ContentValidator::CheckCarTable() {
    const Tiering::TieredEntityTable* table = _content.GameSettings().CarTable();
    if (table == nullptr) {
        _context.Error(kGameSettings.Child("carTable"), "no car table: set \"carTable\"");
        return;
    }
    std::unordered_map<std::int32_t, std::size_t> numbers;
    for (std::size_t i = 0; i < table->Tiers().size(); ++i) {
        const Tiering::EntityTier* tier = table->Tiers()[i];
        if (tier == nullptr) continue;
        // The first index is kept, so a third use of a number also points back to the first. A
        // repeated tier still has its contents checked below.
        const auto [it, added] = numbers.emplace(tier->SpawnTier(), i);
        if (!added) {
            _context.Warning(Where(*table, "tiers").Child(i),
                             fmt::format("tier {} is given twice (also at index {}); the later "
                                         "one is used",
                                         tier->SpawnTier(), it->second));
        }
        CheckTierHolds(*tier, RecordKind::Car,
                       fmt::format("the car table \"{}\" uses it", table->StringId()));
    }
}

void ContentValidator::CheckCarLadders() {
    std::unordered_set<const Cars::CarData*> inReportedLoop;
    for (const auto& car : _content.CarRecords()) {
        const Cars::CarData* next = car->NextUpgradeData();
        if (next == nullptr) continue;
        // This comes before the loop test, so cars in an already reported loop are still checked.
        // A tier 2 car should lead to tier 3; leading to tier 4 is a warning, not an error.
        if (next->Tier() != car->Tier() + 1) {
            _context.Warning(
                Where(*car, "nextUpgradeData"),
                fmt::format("\"{}\" (tier {}) merges into \"{}\" of tier {}", car->StringId(),
                            car->Tier(), next->StringId(), next->Tier()));
        }
        // Follow the ladder up; coming back to this car means merging never ends. Each loop is
        // reported once, at its first car.
        if (inReportedLoop.contains(car.get())) continue;
        // The path begins and, in a loop, also ends with this car: A to B to C to A prints "A, B,
        // C, A", and a car that upgrades to itself prints "A, A".
        std::vector<const Cars::CarData*> path{car.get()};
        std::unordered_set<const Cars::CarData*> visited{car.get()};
        for (const Cars::CarData* step = next; step != nullptr; step = step->NextUpgradeData()) {
            path.push_back(step);
            if (step == car.get()) {
                std::string chain;
                for (const Cars::CarData* c : path) {
                    chain += (chain.empty() ? "" : ", ") + c->StringId();
                    inReportedLoop.insert(c);
                }
                _context.Error(Where(*car, "nextUpgradeData"),
                               fmt::format("the next-tier chain of \"{}\" comes back to it: {}",
                                           car->StringId(), chain));
                break;
            }
            // Without this the walk would never end for a car that leads into a loop but is not
            // part of it: from D to A to B to A, the second A stops it.
            if (!visited.insert(step).second) break;  // a loop further up, reported there
        }
    }
}

}  // namespace lotmerge::Content
