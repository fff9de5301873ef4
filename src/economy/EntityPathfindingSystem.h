#pragma once
// Requests and follows navigation paths to path destinations. Each tick, on the main thread, it
// first pumps the navigation service (results asked for last tick arrive), then for every
// entity with an EntityPathfinder, a PathDestination and RepathIfStuck: times how long the
// pathfinder has stood exactly still, asks for a fresh path when that passes RepathCheckDelay
// seconds or when the destination changed, and lets the pathfinder follow its path.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::AI {

class EntityPathfindingSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _query;
};

}  // namespace lotmerge::AI
