#pragma once
// The user-interface canvas: a retained model of rects, images, texts, groups and buttons,
// built from scene objects and drawn over the world by the front end. Nothing here knows the
// game or any graphics API; layout, hit tests and the draw list all run headless.
//
// API in brief
//   - A canvas is a scene object with a Canvas and a RectTransform; every element below it is
//     a scene object with a RectTransform and optionally an Image or Text (Graphic), a
//     CanvasGroup and a Button. Layouts are scene templates (content/ui/layouts/*.json) made
//     of these components; instantiate one under the canvas, or as the canvas itself.
//     RegisterComponents (Components.h) makes the names known to templates.
//   - Canvas units: the canvas's rect is the view divided by ScaleFactor(), which fits the
//     reference resolution (portrait 540 x 960 by default) to the view; origin at the canvas
//     centre, x right, y up. Element world positions (Transform::Position) are canvas units.
//   - Hit testing: Raycast(screen point) returns the topmost raycast target under the point
//     (drawn last = on top) and the button it belongs to. EventSystem (EventSystem.h) routes
//     the pointer: a press on a blocking element is the canvas's, never the game's.
//   - Drawing: BuildDrawList fills view-pixel triangles from the assets' one atlas.
//   - Conversions: WorldToViewport (through a camera's view-projection matrix),
//     ViewportToCanvas, ScreenToCanvas, CanvasToScreen.
//   - Tweens of canvas values (fade, size, anchored position): CanvasTweens.h; the tween
//     library itself: platform/tween/Tween.h.
//
// Template JSON: {"type": "Canvas", "fields": {"referenceResolution": [540, 960],
//   "matchWidthOrHeight": 0.5, "sortOrder": 0}}

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/canvas/Assets.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/DrawList.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/scene/Component.h"

namespace lotmerge::canvas {

// The answer of a hit test: the topmost raycast target under the point, and the nearest
// button at or above it in the hierarchy (nullptr when none). `graphic` null: nothing hit.
struct Hit {
    Graphic* graphic = nullptr;
    Button* button = nullptr;
    explicit operator bool() const { return graphic != nullptr; }
};

class Canvas : public scene::Component {
public:
    Canvas();
    ~Canvas() override;

    // Every enabled canvas, front first: highest sort order, and among equal ones the one that
    // came alive last (a layout instantiated later draws over earlier ones, however often
    // they are switched on and off).
    static std::vector<Canvas*> AllCanvases();

    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 size) { _referenceResolution = size; }
    // 0 fits the width, 1 the height, between them a blend in log space.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) {
        _match = match;
        SizeRootRect();
    }
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    // The view in pixels; input::Screen::Size() unless set (tests, offscreen targets).
    glm::ivec2 ViewSize() const;
    void SetViewSize(glm::ivec2 size);
    // The size set by SetViewSize; (0, 0) while the canvas follows the screen.
    glm::ivec2 ViewSizeOverride() const { return _viewSize; }
    void UseScreenSize() { SetViewSize(glm::ivec2(0)); }
    // View pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas rect's size in canvas units (view size / scale factor).
    glm::vec2 Size() const;

    // The assets to draw and measure with: own, else Assets::Current().
    Assets* GetAssets() const;
    void SetAssets(Assets* assets) { _assets = assets; }

    // Lays every active element out: sizes the canvas rect to the view, places rects, and
    // resolves opacity and interactivity of groups. Raycast and BuildDrawList call it.
    void Layout();
    Hit Raycast(glm::vec2 screenPoint);
    // Clears `out` and fills it with this canvas's triangles.
    void BuildDrawList(DrawList& out);
    // The same, appended to `out` (several canvases into one list).
    void AppendDrawList(DrawList& out);

    // Conversions. Viewport: 0..1 across the view, origin bottom-left. Canvas: canvas units
    // from the canvas centre. Screen: view pixels, origin bottom-left.
    glm::vec2 ViewportToCanvas(glm::vec2 viewport) const;
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
    // A rect's place on the view in pixels, as of the last layout.
    Rect ScreenRectOf(const RectTransform& rect) const;
    // Finds a button by its object's name below this canvas (active ones first), or nullptr.
    Button* FindButton(std::string_view name) const;

    // Elements laid out last time, in draw order.
    std::size_t ElementCount() const { return _nodes.size(); }

    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Node {
        scene::SceneObject* object;
        RectTransform* rect;
        Graphic* graphic;
        Button* button;  // on this object
        Button* owner;   // nearest button at or above
        float alpha;
        bool interactable;
        bool blocks;
    };
    void SizeRootRect();
    void Visit(scene::SceneObject& object, glm::vec2 parentOrigin, glm::vec2 parentScale,
               float alpha, bool interactable, bool blocks, Button* owner);
    void AppendNode(const Node& node, DrawList& out, Assets* assets, float scale) const;

    glm::vec2 _referenceResolution{540.0f, 960.0f};
    float _match = 0.5f;
    int _sortOrder = 0;
    glm::ivec2 _viewSize{0};
    Assets* _assets = nullptr;
    std::uint64_t _order = 0;  // when it came alive
    bool _pressedLook = true;  // false while laying out for a hit test
    std::vector<Node> _nodes;
};

// The viewport position (0..1 across the view, origin bottom-left) of a world point seen
// through a camera's view-projection matrix; z is the clip-space depth sign (negative
// behind the camera).
glm::vec3 WorldToViewport(const glm::mat4& viewProjection, glm::vec3 world);

}  // namespace lotmerge::canvas
