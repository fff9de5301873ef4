// One frame of the in-game canvas on the reference view (540 x 960): a HUD (coin counter with
// its panel, coin icon and number, the day panel, a level progress bar, a settings button)
// and 50 coins in flight, each moved every frame. Timed: the coins' moves, the layout, one hit
// test and the draw list; variants time the parts alone, and a counter whose text changes
// every frame (strings made beforehand, as the game's string cache does).
// Reported: microseconds a frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::canvas {
namespace {

// Builds a HUD and a set of coins as a scene under one canvas, then times calls on that canvas.
// Each benchmark constructs its own Hud before its loop, so setup stays outside the timing and no
// state passes from one benchmark to the next. In the moving variants a pass calls MoveCoins
// first, so the layout, hit test or draw list that follows works on changed positions. The
// hit-test variant skips that step and leaves the coins where the constructor put them.
constexpr int kCoins = 50;

// The pointers here are borrowed from objects created in scene, so they are good only as long as
// this Hud lives.
struct Hud {
    scene::Scene scene;
    Assets assets{1024};
    Canvas* canvas = nullptr;
    Text* counter = nullptr;
    // Kept from construction so that MoveCoins needs no component lookup inside the timed loop.
    std::vector<RectTransform*> coins;
    std::vector<std::string> values;
    // Drives both the coins' phase and, in the counting variant, the index into values.
    int frame = 0;

    // Returns the object so that a caller can add components to it or pass it on as a parent. The
    // RectTransform is already on it, which the coin loop relies on when it fetches that component
    // again.
    scene::SceneObject& Add(const char* name, scene::SceneObject* parent, glm::vec2 aMin,
                            glm::vec2 aMax, glm::vec2 pos, glm::vec2 size) {
        scene::SceneObject& o = scene.CreateObject(name, parent);
        auto& r = o.AddComponent<RectTransform>();
        r.SetAnchorMin(aMin);
        r.SetAnchorMax(aMax);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(pos);
        return o;
    }
    // The font is a name registered with AddFont, not a path.
    Text& Label(scene::SceneObject& o, const char* text, const char* font, float size) {
        Text& t = o.AddComponent<Text>();
        t.SetFont(font);
        t.SetFontSize(size);
        t.SetText(text);
        return t;
    }

    Hud() {
        std::string error;
        assets.AddFont("numbers", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error);
        assets.AddFont("title", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", error);
        std::vector<std::uint8_t> white(64 * 64 * 4, 255);
        assets.AddSpritePixels("panel", {64, 64}, white.data(), {24, 24, 24, 24});
        assets.AddSpritePixels("coin", {64, 64}, white.data());

        scene::SceneObject& root = scene.CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        canvas = &root.AddComponent<Canvas>();
        canvas->SetViewSize({540, 960});
        canvas->SetAssets(&assets);

        scene::SceneObject& top = Add("Coins", &root, {0, 1}, {1, 1}, {0, -60}, {-32, 90});
        Image& panel = top.AddComponent<Image>();
        panel.SetSprite("panel");
        panel.SetType(ImageType::Sliced);
        top.AddComponent<Image>();
        scene::SceneObject& icon = Add("Icon", &top, {0, 0.5f}, {0, 0.5f}, {44, 0}, {56, 56});
        icon.AddComponent<Image>().SetSprite("coin");
        counter =
            &Label(Add("Value", &top, {0, 0}, {1, 1}, {40, 0}, {-100, 0}), "1000", "numbers", 44);
        scene::SceneObject& day = Add("Day", &root, {0.5f, 1}, {0.5f, 1}, {0, -150}, {200, 60});
        Image& dayBg = day.AddComponent<Image>();
        dayBg.SetSprite("panel");
        dayBg.SetType(ImageType::Sliced);
        Label(Add("Label", &day, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Day 3", "title", 36);
        scene::SceneObject& bar =
            Add("Progress", &root, {0.5f, 1}, {0.5f, 1}, {0, -210}, {360, 24});
        bar.AddComponent<Image>();
        Image& fill = Add("Fill", &bar, {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<Image>();
        fill.SetType(ImageType::Filled);
        // Constant through the run, so the bar adds the same work to every frame.
        fill.SetFillAmount(0.4f);
        scene::SceneObject& settings =
            Add("Settings", &root, {1, 1}, {1, 1}, {-50, -150}, {70, 70});
        settings.AddComponent<Image>().SetSprite("coin");
        settings.AddComponent<Button>();
        // All the coins share one name and start at one point; the pointers kept in coins are what
        // tells them apart later.
        for (int i = 0; i < kCoins; ++i) {
            scene::SceneObject& coin =
                Add("Coin", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
            coin.AddComponent<Image>().SetSprite("coin");
            coins.push_back(coin.GetComponent<RectTransform>());
        }
        // Covers 1000 to 1599. All are four digits, so a new text changes the glyphs but not their
        // number.
        for (int v = 0; v < 600; ++v)
            values.push_back(std::to_string(1000 + v));
    }

    void MoveCoins() {
        ++frame;
        for (int i = 0; i < kCoins; ++i) {
            // The offset of 7 spreads the coins along the path: on the first call, with frame at
            // 1, coin 0 gets t = 0.01 and coin 49 gets 3.44.
            const float t = static_cast<float>(frame + i * 7) * 0.01f;
            // Offsets reach 200 across and 400 up or down from the centre. With half a coin added
            // that is 220 and 420, inside the half view of 270 x 480, so the coins stay on screen.
            coins[static_cast<std::size_t>(i)]->SetAnchoredPosition(
                {200.0f * std::sin(t), 400.0f * std::cos(t * 0.7f)});
        }
    }
};

void BM_CanvasFrame(benchmark::State& state) {
    Hud hud;
    DrawList list;
    for (auto _ : state) {
        hud.MoveCoins();
        // The point is aimed at the settings button: the corner at 540, 960 less 50, 150 gives
        // 490, 810, and half its size of 70 reaches past 500, 800.
        benchmark::DoNotOptimize(hud.canvas->Raycast({500, 800}));
        hud.canvas->BuildDrawList(list);
        benchmark::DoNotOptimize(list.indices.data());
    }
    state.counters["elements"] = static_cast<double>(hud.canvas->ElementCount());
    state.counters["triangles"] = static_cast<double>(list.indices.size() / 3);
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMicrosecond);

void BM_CanvasFrameCountingUp(benchmark::State& state) {
    Hud hud;
    DrawList list;
    for (auto _ : state) {
        hud.MoveCoins();
        // MoveCoins has already raised frame, so the first text is "1001", which differs from the
        // starting "1000". At frame 600 the index wraps to 0.
        hud.counter->SetText(hud.values[static_cast<std::size_t>(hud.frame) % hud.values.size()]);
        benchmark::DoNotOptimize(hud.canvas->Raycast({500, 800}));
        hud.canvas->BuildDrawList(list);
        benchmark::DoNotOptimize(list.indices.data());
    }
}
BENCHMARK(BM_CanvasFrameCountingUp)->Unit(benchmark::kMicrosecond);

void BM_CanvasLayout(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) {
        // Part of the measured time; it gives Layout moved coins to work on.
        hud.MoveCoins();
        hud.canvas->Layout();
    }
}
BENCHMARK(BM_CanvasLayout)->Unit(benchmark::kMicrosecond);

void BM_CanvasHitTest(benchmark::State& state) {
    Hud hud;
    // Raycast lays out first; time it on a still canvas so only that and the hit count.
    for (auto _ : state)
        benchmark::DoNotOptimize(hud.canvas->Raycast({500, 800}));
}
BENCHMARK(BM_CanvasHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lotmerge::canvas
