#pragma once
// The game's navigation service: the one store of loaded graphs (filled by GraphLoader when a
// level is generated) and the queue of path requests of every pathfinder. It is pumped once a
// tick, at the start of EntityPathfindingSystem's update, so a path asked for in one tick
// arrives in the next one, on the main thread, before the pathfinders follow their paths.

#include "platform/nav/PathService.h"

namespace lotmerge::AI {

class Navigation {
public:
    static nav::PathService& Service();
};

}  // namespace lotmerge::AI
