#pragma once
// What the content checker verifies beyond loading the records: every template builds, every
// map element's template is a map element, every map has a navigation graph baked from its
// current walkable geometry (the graph file stores the geometry hash), and the main scene
// builds. Faults go into the same report as the loader's, placed at the file and JSON pointer
// they concern. Also bakes the graphs that are missing or stale.

#include <cstdint>
#include <string>
#include <vector>

#include "content/ContentSet.h"
#include "content/loading/ContentLoader.h"
#include "content/loading/ContentSource.h"
#include "content/loading/Diagnostics.h"

namespace lotmerge::Levels {

class ContentChecks {
public:
    struct BakedGraph {
        std::string MapId;
        std::string Path;  // inside the content folder
        std::vector<std::uint8_t> Bytes;
    };

    // Loads the content and runs every check below on it, the report sorted by place: what
    // lotmerge-check lists and what the game refuses to start with, so that the two agree.
    static Content::LoadResult LoadAndCheck(const Content::ContentSource& source);

    // Every checks below.
    static void RunAll(const Content::ContentSource& source, const Content::ContentSet& content,
                       Content::Diagnostics& report);

    // Every file under templates/ reads and builds (component types exist, fields are sound).
    static void CheckTemplates(const Content::ContentSource& source,
                               const Content::ContentSet& content, Content::Diagnostics& report);
    // Map element templates are map elements; each map's graph exists and is not stale.
    static void CheckMaps(const Content::ContentSource& source, const Content::ContentSet& content,
                          Content::Diagnostics& report);
    // The main scene builds with this content and holds a generic pooler and a level spawner.
    static void CheckScene(const Content::ContentSource& source, const Content::ContentSet& content,
                           Content::Diagnostics& report);

    // Fresh graphs for every map whose graph file is missing, unreadable or stale; maps whose
    // geometry cannot be baked are reported instead.
    static std::vector<BakedGraph> BakeStaleGraphs(const Content::ContentSource& source,
                                                   const Content::ContentSet& content,
                                                   Content::Diagnostics& report);
};

}  // namespace lotmerge::Levels
