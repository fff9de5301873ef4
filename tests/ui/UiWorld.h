#pragma once
// A small world for the screens and the HUD: the tweener world (scene, managed update loop,
// engine clock, frame scheduler) plus a pooler, a canvas with its camera, a text stand-in and
// a fresh profile balance; templates are registered in the template library by path.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "flow/CoinLedger.h"
#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "platform/canvas/Text.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/tween/Tween.h"
#include "support/pooling/TemplateLibrary.h"
#include "support/tweeners/TweenTestSupport.h"

namespace lotmerge::uitest {

using tweentest::kEighth;

// Counts the raises of a channel of any payload.
template <typename T>
struct Raises {
    int count = 0;
    rx::DisposablePtr sub;
    explicit Raises(rx::Subject<T>& channel)
        : sub(channel.Subscribe([this](const T&) { ++count; })) {}
    ~Raises() { sub->Dispose(); }
    Raises(const Raises&) = delete;
    Raises& operator=(const Raises&) = delete;
};

// The text of a shipped layout, content/ui/layouts/<file>.
inline std::string ShippedLayout(std::string_view file) {
    std::ifstream in(std::string(LOTMERGE_SOURCE_DIR "/content/ui/layouts/") + std::string(file));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class UiWorld : public tweentest::TweenWorld {
protected:
    UiWorld() {
        Profile::PlayerProfile::SetSoftCurrency(0);
        Profile::PlayerProfile::SetUnallocatedCurrency(0);
        Profile::CoinLedger::Reset();
        Make(R"({"name": "Pooling", "components": [{"type": "GenericPooler"}]})");
    }
    ~UiWorld() override {
        tween::Tweens::KillAll();
        Templates::TemplateLibrary::Global().Clear();
    }

    // Registers `json` under `path` and returns it.
    std::shared_ptr<const scene::Template> Put(std::string path, std::string_view json) {
        auto t = scene::Template::FromText(json, path);
        Templates::TemplateLibrary::Global().Put(std::move(path), t);
        return t;
    }
    // A frame as the game runs it: the tweener world's, the tweening library's tweens (the
    // game ticks them in the update phase too), then the main frame clock (delays).
    void Frame(float dt) {
        tweentest::TweenWorld::Frame(dt);
        tween::Tweens::Update(dt);
        rx::FrameScheduler::Main().Tick(dt);
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    // The text of the Text at `path` below `root`.
    const std::string& TextAt(scene::SceneObject& root, std::string_view path) {
        return Get<canvas::Text>(root, path).Value();
    }
    static std::int64_t Balance() { return Profile::PlayerProfile::SoftCurrency(); }
};

}  // namespace lotmerge::uitest
