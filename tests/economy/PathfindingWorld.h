#pragma once
// A world for path-following tests: the real bootstrap, a scene, and walkers: scene objects
// with an entity bridge, a body that moves the object with the entity's Position, and an
// EntityPathfinder. Time advances by a fixed 1/30 s a tick.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/EntityPathfinder.h"
#include "economy/Navigation.h"
#include "frame/Components.h"
#include "frame/CustomBootstrap.h"
#include "frame/EntityBehaviour.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace lotmerge::economytest {

inline constexpr float kDt = 1.0f / 30.0f;

inline float DistanceSqr(glm::vec3 a, glm::vec3 b) {
    return glm::dot(a - b, a - b);
}

using AI::EntityPathfinder;
using AI::Navigation;
using AI::PathDestination;
using AI::PathDestinationReached_Tag;
using EntitiesExt::EntityBehaviour;
using HybridTransformations::Position;
using Movement::MoveSpeed;

// The walker's body: registers its transform, so the entity's Position moves the object, and
// records where it starts and how fast it walks.
class Body final : public scene::Component, public EntitiesExt::IEntitySupplier {
public:
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) override {
        Object().GetComponent<EntityBehaviour>()->AddTransform(GetTransform());
        buffer.SetComponent(entity, Position{GetTransform().Position()});
        buffer.SetComponent(entity, MoveSpeed{6.0f});
    }
};

struct Walker {
    scene::SceneObject* object;
    EntityPathfinder* pathfinder;
    ecs::Entity entity;
};

class PathfindingWorld : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        Service().RemoveAllGraphs();
        EntitiesExt::CustomBootstrap bootstrap;
        bootstrap.SetLoadProfile(false);
        bootstrap.Initialize(EntitiesExt::CustomBootstrap::kWorldName);
        world = bootstrap.TakeWorld();
        Tick();
    }
    void TearDown() override {
        scene.reset();
        Service().RemoveAllGraphs();
    }

    static nav::PathService& Service() { return Navigation::Service(); }
    ecs::EntityManager& Em() { return world->EntityManager(); }
    void Tick() {
        engine::Time::BeginFrame(kDt);
        world->Update();
    }
    // Ticks until `done` holds, at most `limit` times; false when it never did.
    bool TickUntil(const std::function<bool()>& done, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            Tick();
            if (done()) return true;
        }
        return false;
    }

    Walker MakeWalker(glm::vec3 at, bool initializeManually = false, std::string graph = {}) {
        auto& o = scene->CreateObject("walker");
        o.SetActive(false);
        o.GetTransform().SetPosition(at);
        auto& bridge = o.AddComponent<EntityBehaviour>();
        bridge.SetArchetypeNames({"HybridTransformations.Position",
                                  "HybridTransformations.SyncPositionToTransform",
                                  "Movement.MoveSpeed", "Movement.MovementDelay"});
        o.AddComponent<Body>();
        auto& pathfinder = o.AddComponent<EntityPathfinder>();
        pathfinder.SetInitializeManually(initializeManually);
        pathfinder.SetGraphName(std::move(graph));
        o.SetActive(true);
        return {&o, &pathfinder, bridge.Entity()};
    }
    void GoTo(const Walker& w, glm::vec3 destination, float tolerance = 0.3f) {
        Em().AddComponent(w.entity, PathDestination{destination, tolerance * tolerance});
    }
    glm::vec3 At(const Walker& w) { return Em().GetComponent<Position>(w.entity).Value; }
    bool Reached(const Walker& w) {
        return Em().HasComponent<PathDestinationReached_Tag>(w.entity);
    }

    std::unique_ptr<ecs::World> world;
    std::unique_ptr<scene::Scene> scene = std::make_unique<scene::Scene>();
};

}  // namespace lotmerge::economytest
