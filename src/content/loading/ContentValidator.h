#pragma once
// Checks across records once every reference is resolved: the level list, what each level
// needs (its map, its building list, car-table tiers for its spawn range), what the car table
// and building lists hold, and the car tier ladders.

#include <string>
#include <string_view>
#include <utility>

#include "content/ContentSet.h"
#include "content/loading/LoadContext.h"

namespace lotmerge::Content {

class ContentValidator {
public:
    ContentValidator(LoadContext& context, const ContentSet& content, Origin levelListOrigin)
        : _context(context), _content(content), _levelListOrigin(std::move(levelListOrigin)) {}

    void Run();

private:
    void CheckLevelList();
    void CheckLevel(const Levels::LevelData& level);
    void CheckCarTable();
    void CheckTierHolds(const Tiering::EntityTier& tier, RecordKind kind, const std::string& use);
    void CheckCarLadders();
    Origin Where(const ContentRecord& record, std::string_view field = {}) const;

    LoadContext& _context;
    const ContentSet& _content;
    Origin _levelListOrigin;
};

}  // namespace lotmerge::Content
