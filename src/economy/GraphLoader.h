#pragma once
// Loads each level's navigation graph: on GenerateLevel it unloads every graph of the
// navigation service and loads the graphs baked into the level map's pathfinding data. A map
// without a graph, or with one that does not load, leaves the service empty (and says so in
// the log), so no path of the previous level is searched on the new one.

#include <vector>

#include "frame/ContentForward.h"
#include "platform/nav/GraphId.h"
#include "platform/nav/PathService.h"
#include "platform/scene/Component.h"

namespace lotmerge::AI {

class GraphLoader : public scene::Component {
public:
    GraphLoader();

    void ApplyGraph(const Levels::LevelData* level);
    // The graphs the last ApplyGraph loaded.
    const std::vector<nav::GraphId>& LoadedGraphs() const { return _buffer; }

protected:
    void Awake() override;

private:
    nav::PathService* _pathfinding;
    std::vector<nav::GraphId> _buffer;
};

}  // namespace lotmerge::AI
