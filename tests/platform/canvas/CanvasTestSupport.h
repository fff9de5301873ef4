/*
 * Sets up the smallest canvas a test can lay elements out on, and compares the resulting rects.
 * Elements go under the root unless a parent is given, so nested layouts are built by passing an
 * earlier result as the parent.
 */
#pragma once
// A scene with one canvas and helpers that add rect elements to it.

#include <string>

#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Components.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::canvas::testing {

// An absolute path, so a test that loads it needs the font installed in this place.
inline constexpr const char* kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The default is a 100 x 100 box with its anchors and pivot at the middle, so a test sets only the
// fields it is about.
struct Box {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, sizeDelta{100.0f};
};

class CanvasScene {
public:
    explicit CanvasScene(glm::ivec2 view = {540, 960}) {
        root = &scene.CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas = &root->AddComponent<Canvas>();
        canvas->SetViewSize(view);
    }

    scene::SceneObject& Add(const std::string& name, const Box& box,
                            scene::SceneObject* parent = nullptr) {
        scene::SceneObject& o = scene.CreateObject(name, parent ? parent : root);
        auto& r = o.AddComponent<RectTransform>();
        r.SetAnchorMin(box.anchorMin);
        r.SetAnchorMax(box.anchorMax);
        r.SetPivot(box.pivot);
        r.SetSizeDelta(box.sizeDelta);
        r.SetAnchoredPosition(box.position);
        return o;
    }
    Image& AddImage(const std::string& name, const Box& box, scene::SceneObject* parent = nullptr) {
        return Add(name, box, parent).AddComponent<Image>();
    }
    Button& AddButton(const std::string& name, const Box& box,
                      scene::SceneObject* parent = nullptr) {
        scene::SceneObject& o = Add(name, box, parent);
        // The Image goes on first, so it is already there when the Button is added.
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }

    scene::Scene scene;
    scene::SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
};

// Allows 0.001 per value for float rounding; the trace adds the label to a failure, which would
// otherwise name only this helper.
inline void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 size, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

}  // namespace lotmerge::canvas::testing
