#pragma once
// Loads a content folder: the five settings files in settings/, every record file under
// records/ (in path order), then resolves references by id and checks the whole; then the
// user interface's assets and layouts under ui/ (UiLoader.h). Never throws
// and never stops at the first fault: the report lists every fault found. The records are
// complete and safe to use only when the report has no errors.

#include <filesystem>
#include <memory>

#include "content/ContentSet.h"
#include "content/loading/ContentSource.h"
#include "content/loading/Diagnostics.h"
#include "content/loading/UiLoader.h"

namespace lotmerge::Content {

struct LoadResult {
    std::unique_ptr<ContentSet> Records;  // never null
    Diagnostics Report;
    UserInterface Ui;

    bool Ok() const { return !Report.HasErrors(); }
};

class ContentLoader {
public:
    static LoadResult Load(const ContentSource& source);
    static LoadResult LoadDirectory(const std::filesystem::path& root);
};

}  // namespace lotmerge::Content
