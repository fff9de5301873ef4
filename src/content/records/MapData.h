#pragma once
// A level's map: the elements placed when the level loads, in list order, and its baked
// path-finding graph. Editor-only elements exist for editing and are never placed.

#include <cstdint>
#include <string>
#include <vector>

#include "content/AssetRefs.h"
#include "content/IdentifiedRecord.h"
#include "content/records/MapElementData.h"

namespace lotmerge::Content {
class RecordReader;
}

namespace lotmerge::Levels {

class MapData : public Content::IdentifiedRecord {
public:
    explicit MapData(std::string id);

    // The graph's bytes (empty when the map has none); their encoding belongs to path finding.
    const std::vector<std::uint8_t>& Graph() const { return _pathfindingGraph.Bytes; }
    const Content::DataAsset& GraphAsset() const { return _pathfindingGraph; }
    const std::vector<MapElementData>& Elements() const { return _elements; }
    const std::vector<MapElementData>& EditorOnlyElements() const { return _editorOnlyElements; }

private:
    friend class Content::RecordReader;

    Content::DataAsset _pathfindingGraph;
    std::vector<MapElementData> _elements;
    std::vector<MapElementData> _editorOnlyElements;
};

}  // namespace lotmerge::Levels
