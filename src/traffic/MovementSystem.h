#pragma once
// Moves entities forward along their own forward axis while they drive along their line
// (MoveUntilRoadBlock), and straight towards their MoveToPoint, at MoveSpeed world units per
// second. Entities whose MovementDelay has not run out stay where they are.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::Movement {

class MovementSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _forwardQuery;
    ecs::EntityQuery _pointQuery;
};

}  // namespace lotmerge::Movement
