/*
 * Swaps the navigation graphs when a level is generated. Awake subscribes to the hub signal, whose
 * handler runs ApplyGraph; that empties the service before it looks at the new map, so the early
 * return cannot leave old graphs behind.
 */
#include "economy/GraphLoader.h"

#include "content/records/LevelData.h"
#include "content/records/MapData.h"
#include "economy/Navigation.h"
#include "frame/Hub.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace lotmerge::AI {

GraphLoader::GraphLoader() : _pathfinding(&Navigation::Service()) {}

void GraphLoader::Awake() {
    // Tied to this component's lifetime.
    Disposables().Add(SignalsFramework::Hub::GenerateLevel.Subscribe(
        [this](const Levels::LevelData* level) { ApplyGraph(level); }));
}

void GraphLoader::ApplyGraph(const Levels::LevelData* level) {
    // The assignment copies the ids, so the loop does not walk a list that RemoveGraph may be
    // changing.
    _buffer = _pathfinding->Graphs();
    for (nav::GraphId id : _buffer)
        _pathfinding->RemoveGraph(id);
    _pathfinding->RemoveAllGraphs();
    _buffer.clear();

    const Levels::MapData* map = level ? level->Map() : nullptr;
    if (!map || map->Graph().empty()) {
        log::Warning("GraphLoader:: level '{}' has no navigation graph; nothing can find a path",
                     level ? level->StringId() : std::string("(none)"));
        return;
    }
    // The map's own id stands in as the source name when its graph asset has no path.
    const std::string source =
        map->GraphAsset().Path.empty() ? map->StringId() : map->GraphAsset().Path;
    // Logs what is wrong itself and loads nothing then.
    _pathfinding->AddGraphs(map->Graph(), source, _buffer);
}

}  // namespace lotmerge::AI

LOTMERGE_REGISTER_COMPONENT(lotmerge::AI::GraphLoader, "GraphLoader");
