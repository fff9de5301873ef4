// Scene colliders three levels below a root (a level root, an element, its model), as a map's
// elements stand; N of them spread along a row.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/log/Log.h"
#include "platform/physics/SceneColliders.h"
#include "platform/scene/Scene.h"

namespace {

using namespace lotmerge;

struct Map {
    std::unique_ptr<scene::Scene> scene = std::make_unique<scene::Scene>();
    scene::SceneObject* root = nullptr;

    explicit Map(int colliders) {
        log::SetConsoleEnabled(false);
        root = &scene->CreateObject("level");
        for (int i = 0; i < colliders; ++i) {
            auto& element = scene->CreateObject("element", root);
            element.GetTransform().SetLocalPosition({static_cast<float>(i) * 3.0f, 0, 0});
            auto& model = scene->CreateObject("model", &element);
            scene->CreateObject("body", &model).AddComponent<physics::BoxCollider>();
        }
        physics::Physics::SyncTransforms();
    }
};

void BM_SyncNothingMoved(benchmark::State& state) {
    Map map(static_cast<int>(state.range(0)));
    for (auto _ : state)
        physics::Physics::SyncTransforms();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SyncNothingMoved)->Arg(50)->Arg(200)->Arg(1000);

void BM_SyncEverythingMoved(benchmark::State& state) {
    Map map(static_cast<int>(state.range(0)));
    float z = 0.0f;
    for (auto _ : state) {
        z += 0.01f;
        map.root->GetTransform().SetLocalPosition({0, 0, z});
        physics::Physics::SyncTransforms();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SyncEverythingMoved)->Arg(50)->Arg(200)->Arg(1000);

// A short sphere cast along the row, as a car looks ahead, synced per query or in a batch.
void BM_SphereCast(benchmark::State& state) {
    Map map(static_cast<int>(state.range(0)));
    const bool batched = state.range(1) != 0;
    physics::HitBuffer hits;
    std::unique_ptr<physics::QueryBatch> batch;
    if (batched) batch = std::make_unique<physics::QueryBatch>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            physics::Physics::SphereCast({1.6f, 0.5f, 0}, 0.3f, {1, 0, 0}, 0.5f, hits));
    }
}
BENCHMARK(BM_SphereCast)->ArgsProduct({{50, 200}, {0, 1}})->ArgNames({"colliders", "batched"});

}  // namespace
