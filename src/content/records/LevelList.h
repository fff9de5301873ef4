#pragma once
// The ordered list of levels: a level's index is its position here.

#include <string>
#include <utility>
#include <vector>

#include "content/ContentRecord.h"

namespace lotmerge::Content {
class RecordReader;
}

namespace lotmerge::Levels {

class LevelData;

class LevelList : public Content::ContentRecord {
public:
    explicit LevelList(std::string name = "levelList", std::vector<const LevelData*> levels = {})
        : ContentRecord(std::move(name)), _availableLevels(std::move(levels)) {}

    const std::vector<const LevelData*>& AllLevels() const { return _availableLevels; }

private:
    friend class Content::RecordReader;

    std::vector<const LevelData*> _availableLevels;
};

}  // namespace lotmerge::Levels
