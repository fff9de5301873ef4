#pragma once
// Counts the cars of each car line: every entity with a CarLineReference (remainders of
// destroyed cars included) counts on the line it names. Runs right after the next-frame and
// begin-frame playbacks, so a car spawned in one tick counts from early in the next.

#include <cstdint>
#include <unordered_map>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::Cars {

class IdleCarsSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _carsQuery;
    ecs::EntityQuery _linesQuery;
    std::unordered_map<ecs::Entity, std::int32_t> _counts;  // reused every tick
};

}  // namespace lotmerge::Cars
