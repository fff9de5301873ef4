// Copying positions and rotations between entities and their scene objects with the game's
// sync systems: 10,000 root scene objects, each with an EntityBehaviour whose entity is
// registered in the transform table, as cars and spots register themselves. Every value is
// changed before each timed pass (outside the timing), so each pass copies all of them.
// Reported: microseconds a pass and entities a second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "common/SystemsWorld.h"
#include "frame/Components.h"
#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "platform/scene/Scene.h"
#include "support/sync/SyncPositionToEntitySystem.h"
#include "support/sync/SyncPositionToTransformSystem.h"
#include "support/sync/SyncRotationToEntitySystem.h"
#include "support/sync/SyncRotationToTransformSystem.h"

namespace lotmerge {
namespace {

using namespace HybridTransformations;
using EntitiesExt::EntityBehaviour;

// PositionAt puts 100 objects in a row, so this count fills a 100 by 100 grid. It also bounds the
// indexes into both lists of SyncedObjects and scales the reported item count.
constexpr int kObjects = 10000;

// Registers its object's transform with the entity, as Car and ParkingSpot do.
class Registrar final : public scene::Component, public EntitiesExt::IEntitySupplier {
public:
    // The EntityBehaviour found here is used without a null check, so it has to be on the same
    // object before this runs. The constructor of SyncedObjects adds it ahead of the Registrar.
    void SetupEntity(ecs::Entity, ecs::EntityCommandBuffer&) override {
        Object().GetComponent<EntityBehaviour>()->AddTransform(GetTransform());
    }
};

// Both benchmarks build their world from this one list, then time just the two systems of their
// own direction.
const std::vector<std::string> kSystems = {"HybridTransformations.TransformContainer",
                                           "HybridTransformations.SyncPositionToEntitySystem",
                                           "HybridTransformations.SyncRotationToEntitySystem",
                                           "HybridTransformations.SyncPositionToTransformSystem",
                                           "HybridTransformations.SyncRotationToTransformSystem"};

// Object 250 in pass 3 gets x = 50 * 2 + 0.03 = 100.03 and, by integer division, z = 2 * 2 = 4. A
// pass moves x by 0.01, far more than the tolerance of Near, so a value left over from the pass
// before fails the final check.
glm::vec3 PositionAt(int i, int pass) {
    return {static_cast<float>(i % 100) * 2.0f + static_cast<float>(pass) * 0.01f, 0.0f,
            static_cast<float>(i / 100) * 2.0f};
}

// The angle is in radians about the y axis: object 1000 in pass 1 gets 1.0 + 0.01 = 1.01.
glm::quat RotationAt(int i, int pass) {
    return glm::angleAxis(static_cast<float>(i) * 0.001f + static_cast<float>(pass) * 0.01f,
                          glm::vec3(0, 1, 0));
}

// The world with the sync systems and kObjects bridged scene objects of the given components.
class SyncedObjects : public testing::SystemsWorld {
public:
    explicit SyncedObjects(const std::vector<std::string>& components) : SystemsWorld(kSystems) {
        _scene = std::make_unique<scene::Scene>();
        _objects.reserve(kObjects);
        _entities.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i) {
            auto& o = _scene->CreateObject("o");
            // Kept inactive while it is put together, so that activation meets an object with its
            // archetype names set and its Registrar attached.
            o.SetActive(false);
            o.AddComponent<EntityBehaviour>().SetArchetypeNames(components);
            o.AddComponent<Registrar>();
            o.SetActive(true);
            _objects.push_back(&o.GetTransform());
            _entities.push_back(o.GetComponent<EntityBehaviour>()->Entity());
        }
        // Done in the constructor, so the world's first update over the new objects stays out of
        // the timed loops.
        World().Update();
    }

    // Index i here and in Entities() belongs to the same object, since the constructor appends to
    // both lists in one step. The benchmarks rely on this pairing.
    const std::vector<scene::Transform*>& Objects() const { return _objects; }
    const std::vector<ecs::Entity>& Entities() const { return _entities; }

private:
    // Owns the objects that _objects points into. Members are destroyed before the base class, so
    // the scene goes while the SystemsWorld part still exists.
    std::unique_ptr<scene::Scene> _scene;
    std::vector<scene::Transform*> _objects;
    std::vector<ecs::Entity> _entities;
};

// Sums the differences of the three axes, so the tolerance covers their total. A NaN makes the
// comparison false and counts as not near.
bool Near(glm::vec3 a, glm::vec3 b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 1e-4f;
}

// The library may call this several times with different iteration counts; each call builds a new
// world and starts again from pass 0.
void BM_SyncEntityToTransform(benchmark::State& state) {
    SyncedObjects objects({"HybridTransformations.Position", "HybridTransformations.Rotation",
                           "HybridTransformations.SyncPositionToTransform",
                           "HybridTransformations.SyncRotationToTransform"});
    auto& position = objects.System<SyncPositionToTransformSystem>();
    auto& rotation = objects.System<SyncRotationToTransformSystem>();
    auto& em = objects.Em();
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Raised before the writes, so the first timed pass already uses pass 1, and after the
        // loop it still names the values written last.
        ++pass;
        for (int i = 0; i < kObjects; ++i) {
            const ecs::Entity e = objects.Entities()[static_cast<std::size_t>(i)];
            em.GetComponent<Position>(e).Value = PositionAt(i, pass);
            em.GetComponent<Rotation>(e).Value = RotationAt(i, pass);
        }
        state.ResumeTiming();
        position.Update();
        rotation.Update();
    }
    const int last = kObjects - 1;
    // For the last object, 9999, the expected position is x = 198 + pass * 0.01 and z = 198.
    if (!Near(objects.Objects().back()->Position(), PositionAt(last, pass)))
        state.SkipWithError("the last entity's position did not reach its scene object");
    // An entity counts once a pass although both its position and its rotation are copied: 50
    // passes give 500,000 items.
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SyncEntityToTransform)->Unit(benchmark::kMicrosecond);

// The reverse direction: values are set on the scene objects and the result is read back from the
// entity's Position.
void BM_SyncTransformToEntity(benchmark::State& state) {
    SyncedObjects objects({"HybridTransformations.Position", "HybridTransformations.Rotation",
                           "HybridTransformations.SyncPositionToEntity",
                           "HybridTransformations.SyncRotationToEntity"});
    auto& position = objects.System<SyncPositionToEntitySystem>();
    auto& rotation = objects.System<SyncRotationToEntitySystem>();
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++pass;
        for (int i = 0; i < kObjects; ++i)
            objects.Objects()[static_cast<std::size_t>(i)]->SetPositionAndRotation(
                PositionAt(i, pass), RotationAt(i, pass));
        // Timing resumes after the writes, so a pass measures the two system updates together and
        // not the cost of moving the objects.
        state.ResumeTiming();
        position.Update();
        rotation.Update();
    }
    const int last = kObjects - 1;
    if (!Near(objects.Em().GetComponent<Position>(objects.Entities().back()).Value,
              PositionAt(last, pass)))
        state.SkipWithError("the last scene object's position did not reach its entity");
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SyncTransformToEntity)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lotmerge
