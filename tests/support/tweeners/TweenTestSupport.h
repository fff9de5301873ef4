#pragma once
// A small world for tweener tests: a scene, the managed update loop in a default world, the
// engine clock and a frame scheduler, all stepped together with a fixed delta; plus stand-ins
// for the canvas and sprite targets the tweeners animate.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ecs/World.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/tweeners/ABTweener.h"
#include "support/tweeners/ITweenCanvasGroup.h"
#include "support/tweeners/ITweenGraphic.h"
#include "support/tweeners/ITweenRect.h"
#include "support/update/UpdateSystem.h"
#include "support/update/UpdateSystemExt.h"

namespace lotmerge::tweentest {

class FakeCanvasGroup : public scene::Component, public Tweening::ITweenCanvasGroup {
public:
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    bool Interactable() const override { return interactable; }
    void SetInteractable(bool i) override { interactable = i; }
    bool BlocksRaycasts() const override { return blocks; }
    void SetBlocksRaycasts(bool b) override { blocks = b; }
    void ReadFields(scene::FieldReader& f) override { f.Read("alpha", alpha); }
    float alpha = 0.0f;
    bool interactable = true;
    bool blocks = false;
};

class FakeRect : public scene::Component, public Tweening::ITweenRect {
public:
    glm::vec2 AnchoredPosition() const override { return anchored; }
    void SetAnchoredPosition(glm::vec2 p) override { anchored = p; }
    glm::vec2 Size() const override { return size; }
    void SetSizeWithCurrentAnchors(glm::vec2 s) override { size = s; }
    glm::vec2 OffsetMin() const override { return offsetMin; }
    void SetOffsetMin(glm::vec2 o) override { offsetMin = o; }
    glm::vec2 OffsetMax() const override { return offsetMax; }
    void SetOffsetMax(glm::vec2 o) override { offsetMax = o; }
    void ReadFields(scene::FieldReader& f) override {
        f.Read("anchored", anchored);
        f.Read("size", size);
    }
    glm::vec2 anchored{0.0f}, size{0.0f}, offsetMin{0.0f}, offsetMax{0.0f};
};

class FakeGraphic : public scene::Component, public Tweening::ITweenGraphic {
public:
    glm::vec4 Color() const override { return color; }
    void SetColor(glm::vec4 c) override { color = c; }
    void ReadFields(scene::FieldReader& f) override { f.Read("color", color); }
    glm::vec4 color{1.0f};
};

// Writes every call into a shared journal under its tag.
class Probe : public Tweening::ABTweener {
public:
    Tweening::ABState CurrentState() const override { return state; }
    void SetCurrentState(Tweening::ABState s) override { state = s; }
    void DoA() override { Note("DoA"); }
    void DoB() override { Note("DoB"); }
    void ForceA() override { Note("ForceA"); }
    void ForceB() override { Note("ForceB"); }
    void Stop() override { Note("Stop"); }
    void OnSystemUpdate(float) override {}
    void ReadFields(scene::FieldReader& f) override { f.Read("tag", tag); }
    void Note(const char* what) {
        if (journal) journal->push_back(tag + "." + what);
    }
    // Stands in for a running tweener's reports.
    void RaiseStarted() { Raise(OnStarted()); }
    void RaiseComplete() { Raise(Complete()); }
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    Tweening::ABState state = Tweening::ABState::AState;
};

inline const bool registeredFakes = [] {
    auto& r = scene::ComponentRegistry::Global();
    r.Register<FakeCanvasGroup>("TweenTest.CanvasGroup");
    r.Register<FakeRect>("TweenTest.Rect");
    r.Register<FakeGraphic>("TweenTest.Graphic");
    r.Register<Probe>("TweenTest.Probe");
    return true;
}();

constexpr float kEighth = 0.125f;  // a frame; exact in binary, so sums of frames are exact

// A template text with its one "%s" replaced by `fill`.
inline std::string Filled(std::string_view text, std::string_view fill) {
    const std::size_t at = text.find("%s");
    return std::string(text.substr(0, at)).append(fill).append(text.substr(at + 2));
}

// Counts the raises of a channel.
struct Counter {
    int count = 0;
    rx::DisposablePtr sub;
    void Watch(rx::Subject<rx::Unit>& channel) {
        sub = channel.Subscribe([this](const rx::Unit&) { ++count; });
    }
};

class TweenWorld : public ::testing::Test {
protected:
    TweenWorld() {
        log::SetConsoleEnabled(false);
        engine::Time::Reset();
        UpdateSys::UpdateSystem::SetTimeTotal(0.0f);
        random::Seed(7);
        ecs::World::SetDefaultGameObjectInjectionWorld(&world);
        loop = UpdateSys::UpdateSystemExt::UpdateSystem();
    }
    ~TweenWorld() override {
        scene.reset();  // tweeners leave the loop before the world goes
        ecs::World::SetDefaultGameObjectInjectionWorld(nullptr);
    }

    // One frame: the engine clock, scene updates, the managed loop, the routines.
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        scene->Update(dt);
        loop->Update();
        clock.Tick(dt);
        scene->LateUpdate(dt);
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }

    scene::SceneObject& Make(std::string_view json) {
        templates.push_back(scene::Template::FromText(json, "test"));
        return scene->Instantiate(*templates.back());
    }
    template <typename T>
    T& Get(scene::SceneObject& root, std::string_view path = ".") {
        scene::SceneObject* o = root.Find(path);
        EXPECT_NE(o, nullptr) << path;
        T* t = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
    // Clients of the loop's update phase as of its last run (starts and stops are merged at
    // the beginning of each run).
    std::size_t InLoop() const { return loop->RegisteredUpdateCount(); }

    ecs::World world{"tweens"};
    UpdateSys::UpdateSystem* loop = nullptr;
    rx::FrameScheduler clock;
    std::vector<std::shared_ptr<const scene::Template>> templates;
    std::unique_ptr<scene::Scene> scene = std::make_unique<scene::Scene>();
};

}  // namespace lotmerge::tweentest
