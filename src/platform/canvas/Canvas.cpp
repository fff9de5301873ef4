/*
 * Turns a tree of scene objects into a flat list of placed nodes, and from that list answers hit
 * tests and emits triangles. Layout walks the tree depth first, handing position, scale, group
 * state and the nearest button down to the children, so the node list is in draw order. Raycast
 * reads the list backwards to find the topmost target, and AppendDrawList reads it forwards. Both
 * run Layout themselves first, and the nodes hold plain pointers, so the list is only good until
 * the tree changes. Enabled canvases are also kept in one process-wide list, which AllCanvases
 * copies and sorts.
 */
#include "platform/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Screen.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace lotmerge::canvas {

namespace {

std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
std::uint64_t nextOrder = 0;

// Clamping first keeps tinted colours above 1 from wrapping round; 0.5 gives 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Canvas::Canvas() = default;
// Erasing is a no-op when OnDisable has already taken the canvas out, so no destroyed canvas stays
// in the list either way.
Canvas::~Canvas() {
    auto& all = EnabledCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Runs again in every Layout, so a changed screen size or reference resolution takes hold there at
// the latest.
void Canvas::SizeRootRect() {
    RectTransform* root = Object().GetComponentCached<RectTransform>();
    if (!root) return;
    // The canvas's own rect is the whole view, centred on the origin.
    root->SetAnchorMin(glm::vec2(0.5f));
    root->SetAnchorMax(glm::vec2(0.5f));
    root->SetPivot(glm::vec2(0.5f));
    root->SetSizeDelta(Size());
}

// A size with a zero or negative side makes ViewSize follow the screen again.
void Canvas::SetViewSize(glm::ivec2 size) {
    _viewSize = size;
    SizeRootRect();
}

void Canvas::Awake() {
    // Numbered here and not in OnEnable, so switching a canvas off and on does not move it in
    // front of its equals.
    _order = ++nextOrder;
}

void Canvas::OnEnable() {
    SizeRootRect();
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    auto& all = EnabledCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<Canvas*> Canvas::AllCanvases() {
    // Sorting a copy leaves the shared list in enabling order, and callers can enable or disable
    // canvases while they loop over the result.
    std::vector<Canvas*> out = EnabledCanvases();
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->_sortOrder != b->_sortOrder) return a->_sortOrder > b->_sortOrder;
        return a->_order > b->_order;
    });
    return out;
}

glm::ivec2 Canvas::ViewSize() const {
    return _viewSize.x > 0 && _viewSize.y > 0 ? _viewSize : input::Screen::Size();
}

// Blends the two fit ratios as powers of two, so double in one direction and half in the other
// cancel out at a match of 0.5. For a 1080 x 960 view and a 540 x 960 reference the logs are 1 and
// 0, which gives a factor of about 1.41. The reference is floored at 1 to avoid dividing by zero.
float Canvas::ScaleFactor() const {
    const glm::vec2 view(ViewSize());
    const glm::vec2 ref = glm::max(_referenceResolution, glm::vec2(1.0f));
    const float logW = std::log2(view.x / ref.x);
    const float logH = std::log2(view.y / ref.y);
    const float match = std::clamp(_match, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(ViewSize()) / ScaleFactor();
}

Assets* Canvas::GetAssets() const {
    return _assets ? _assets : Assets::Current();
}

glm::vec2 Canvas::ViewportToCanvas(glm::vec2 viewport) const {
    return (viewport - glm::vec2(0.5f)) * Size();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
    return ViewportToCanvas(screen / glm::vec2(ViewSize()));
}

// The inverse of ScreenToCanvas: shifts the origin from the centre to the lower-left corner, then
// scales. In a 1080 x 1920 view at factor 2 the canvas is 540 x 960, so (0, 0) becomes (540, 960).
glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
    return (canvasPoint + Size() * 0.5f) * ScaleFactor();
}

Rect Canvas::ScreenRectOf(const RectTransform& rect) const {
    const Rect r = rect.CanvasRect();
    const float s = ScaleFactor();
    // Only the corner is a point and needs the shift of origin; the size is just scaled.
    return Rect{CanvasToScreen(r.min), r.size * s};
}

// The first active match wins at once; an inactive one is only remembered, and returned when the
// search ends without an active match.
Button* Canvas::FindButton(std::string_view name) const {
    Button* inactive = nullptr;
    for (Button* b : Object().GetComponentsInChildren<Button>(true)) {
        if (b->Object().Name() != name) continue;
        if (b->IsActiveAndEnabled()) return b;
        if (!inactive) inactive = b;
    }
    return inactive;
}

void Canvas::Layout() {
    // Cleared before the root check, so a canvas without a RectTransform ends up with no elements
    // instead of stale ones.
    _nodes.clear();
    RectTransform* root = Object().GetComponentCached<RectTransform>();
    if (!root) return;
    SizeRootRect();
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    root->SetAnchoredPosition(glm::vec2(0.0f));
    Visit(Object(), glm::vec2(0.0f), glm::vec2(1.0f), 1.0f, true, true, nullptr);
}

// Inherited values arrive by copy, so what a group or button changes here reaches this object and
// its descendants but not its siblings. An object without a RectTransform cuts off its whole
// subtree.
void Canvas::Visit(scene::SceneObject& object, glm::vec2 parentOrigin, glm::vec2 parentScale,
                   float alpha, bool interactable, bool blocks, Button* owner) {
    RectTransform* rect = object.GetComponentCached<RectTransform>();
    if (!rect) return;  // only rects take part in a canvas
    glm::vec2 origin(0.0f), scale(1.0f);
    Graphic* graphic = object.GetComponentCached<Graphic>();
    Button* button = object.GetComponentCached<Button>();
    // The common element, at most one enabled graphic and button and no group, is settled by
    // the remembered lookups; anything else is read component by component.
    const bool plain = !object.GetComponentCached<CanvasGroup>() &&
                       (!graphic || graphic->IsActiveAndEnabled()) &&
                       (!button || button->IsActiveAndEnabled());
    // The remembered graphic or button may be disabled while a later one is enabled, so both are
    // looked for afresh; the first enabled one of each kind is taken.
    if (!plain) {
        graphic = nullptr;
        button = nullptr;
    }
    for (std::size_t i = 0; !plain && i < object.ComponentCount(); ++i) {
        scene::Component& c = object.ComponentAt(i);
        if (!c.IsActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(&c); g && !graphic)
            graphic = g;
        else if (auto* b = dynamic_cast<Button*>(&c); b && !button)
            button = b;
        else if (auto* group = dynamic_cast<CanvasGroup*>(&c)) {
            // Under an inherited alpha of 0.5, a group with alpha 0.4 yields 0.2, or 0.4 when it
            // ignores its parents. Several groups on one object apply in component order.
            if (group->IgnoreParentGroups()) {
                alpha = group->Alpha();
                interactable = group->Interactable();
                blocks = group->BlocksRaycasts();
            } else {
                alpha *= group->Alpha();
                interactable = interactable && group->Interactable();
                blocks = blocks && group->BlocksRaycasts();
            }
        }
    }
    // The canvas's own object keeps origin 0 and scale 1, which makes its position the origin of
    // canvas units.
    if (&object != &Object()) {
        rect->ApplyLayout(rect->CanvasRect(), rect->CanvasScale());  // settles the local position
        const glm::vec3 local = object.GetTransform().LocalPosition();
        const glm::vec3 localScale = object.GetTransform().LocalScale();
        // With a parent at (100, 0) scaled by 2, a local position of (10, 5) lands at (120, 10).
        origin = parentOrigin + parentScale * glm::vec2(local);
        scale = parentScale * glm::vec2(localScale);
    }
    if (button) {
        owner = button;
        // The pressed look shrinks what is drawn, not what is hit: a press near the edge
        // would otherwise leave the button it shrank off and flicker.
        if (_pressedLook && button->IsPressed() && button->PressedScale() != 1.0f)
            scale *= button->PressedScale();
    }
    const Rect localRect = rect->LocalRect();
    // A negative scale swaps the corners, so the rect is rebuilt from their minimum and distance:
    // a local span of -10 to 30 at scale -1 becomes -30 to 10.
    glm::vec2 a = origin + scale * localRect.min;
    glm::vec2 b = origin + scale * localRect.Max();
    rect->ApplyLayout(Rect{glm::min(a, b), glm::abs(b - a)}, scale);
    // Added before the children are visited, so children draw over their parent and later siblings
    // over earlier ones.
    _nodes.push_back(Node{&object, rect, graphic, button, owner, alpha, interactable, blocks});
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        scene::SceneObject& child = object.Child(i);
        if (child.ActiveSelf()) Visit(child, origin, scale, alpha, interactable, blocks, owner);
    }
}

Hit Canvas::Raycast(glm::vec2 screenPoint) {
    // Off for this one layout so that a pressed button is hit at its full size. The nodes stay in
    // that unshrunk state until the next Layout.
    _pressedLook = false;
    Layout();
    _pressedLook = true;
    const glm::vec2 p = ScreenToCanvas(screenPoint);
    for (auto it = _nodes.rbegin(); it != _nodes.rend(); ++it) {
        const Node& n = *it;
        // Neither alpha nor interactability is asked here, so a faded-out target or a disabled
        // button still takes the hit; only RaycastTarget and the groups' blocking let the point
        // through.
        if (!n.graphic || !n.graphic->RaycastTarget() || !n.blocks) continue;
        if (!n.rect->CanvasRect().Contains(p)) continue;
        return Hit{n.graphic, n.owner};
    }
    return {};
}

void Canvas::BuildDrawList(DrawList& out) {
    out.Clear();
    AppendDrawList(out);
}

void Canvas::AppendDrawList(DrawList& out) {
    Layout();
    // With several canvases appended to one list, the last one's view size remains.
    out.viewSize = ViewSize();
    Assets* assets = GetAssets();
    const float scale = ScaleFactor();
    for (const Node& n : _nodes)
        if (n.graphic && n.alpha > 0.0f) AppendNode(n, out, assets, scale);
}

namespace {

// Writes one node's geometry in a single colour. Indices count from the start of the shared list,
// so they hold when several nodes or canvases are appended to it.
struct Emitter {
    DrawList& out;
    std::uint8_t rgba[4];
    std::uint32_t Vertex(glm::vec2 position, glm::vec2 uv) {
        DrawVertex v;
        v.position = position;
        v.uv = uv;
        std::copy(rgba, rgba + 4, v.rgba);
        out.vertices.push_back(v);
        return static_cast<std::uint32_t>(out.vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        out.indices.insert(out.indices.end(), {a, b, c});
    }
    // An axis-aligned quad; uvMin is the texture point of the quad's lower-left corner.
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax) {
        // Nine-slice cells of zero width or height are dropped here, so a border of 0 costs no
        // triangles.
        if (max.x <= min.x || max.y <= min.y) return;
        const auto a = Vertex(min, uvMin);
        const auto b = Vertex({max.x, min.y}, {uvMax.x, uvMin.y});
        const auto c = Vertex(max, uvMax);
        const auto d = Vertex({min.x, max.y}, {uvMin.x, uvMax.y});
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// The graphic as a T, through the object's remembered lookup: it is a T when it is the
// object's first T, and cannot be one when the object has none.
template <typename T>
T* As(Graphic& graphic) {
    T* first = graphic.Object().GetComponentCached<T>();
    if (!first) return nullptr;
    if (static_cast<Graphic*>(first) == &graphic) return first;
    // The graphic may be a second T on the same object, which the remembered lookup does not
    // return.
    return dynamic_cast<T*>(&graphic);
}

// The point where a ray from the centre of the square [-1, 1]^2 at `degrees` leaves it.
glm::vec2 SquareEdge(float degrees) {
    const float r = glm::radians(degrees);
    const glm::vec2 d(std::cos(r), std::sin(r));
    // Dividing by the larger component puts it at exactly 1 or -1: 45 degrees gives (1, 1), 30
    // degrees gives about (1, 0.58).
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

void Canvas::AppendNode(const Node& n, DrawList& out, Assets* assets, float scale) const {
    glm::vec4 color = n.graphic->Color();
    // Every graphic below a button has it as owner, but only the button's target graphic takes the
    // tint; a label beside it keeps its own colour.
    if (n.owner && n.owner->TargetGraphic() == n.graphic) color *= n.owner->Tint();
    color.a *= n.alpha;
    if (color.a <= 0.0f) return;
    Emitter e{out, {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}};
    const Rect r = n.rect->CanvasRect();
    const glm::vec2 min = CanvasToScreen(r.min);
    const glm::vec2 size = r.size * scale;
    if (size.x <= 0.0f || size.y <= 0.0f) return;

    if (auto* text = As<Text>(*n.graphic)) {
        if (!assets) return;
        const TextLayout& layout = text->Layout(*assets, scale);
        if (layout.glyphs.empty()) return;
        // Local space to view pixels; with no extra scale the glyphs land on whole pixels.
        const glm::vec2 s = n.rect->CanvasScale() * scale;
        const Rect local = n.rect->LocalRect();
        // The view position of local (0, 0), found by stepping back from the rect's lower-left
        // corner: a corner at 100 with a local minimum of -50 and a scale of 2 gives 200.
        glm::vec2 origin = min - local.min * s;
        const bool unscaled = std::abs(s.x - scale) < 1e-4f && std::abs(s.y - scale) < 1e-4f;
        if (unscaled) origin = glm::round(origin);
        for (const PlacedGlyph& g : layout.glyphs) {
            glm::vec2 q0 = origin + g.min * s;
            glm::vec2 q1 = origin + g.max * s;
            if (unscaled) {
                q0 = glm::round(q0);
                q1 = glm::round(q1);
            }
            // Atlas rows run downwards while the view's y runs up, so the lower edge takes the
            // larger v.
            e.Quad(q0, q1, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y});
        }
        return;
    }

    auto* image = As<Image>(*n.graphic);
    if (!image) return;
    const Sprite* sprite = nullptr;
    if (!image->Sprite().empty() && assets) sprite = assets->FindSprite(image->Sprite());
    const Atlas* atlas = assets ? &assets->GetAtlas() : nullptr;
    // Texture corners of the sprite (or of the white block): lower-left and upper-right.
    glm::vec2 uv0(0.0f), uv1(0.0f);
    if (sprite && atlas) {
        const glm::vec2 o(sprite->region.origin), sz(sprite->region.size);
        // The half-pixel inset samples texel centres, so filtering does not blend in the
        // transparent gutter. A 32 x 32 sprite at (10, 20) runs from (10.5, 51.5) at the lower
        // left to (41.5, 20.5) at the upper right.
        uv0 = atlas->Uv({o.x + 0.5f, o.y + sz.y - 0.5f});
        uv1 = atlas->Uv({o.x + sz.x - 0.5f, o.y + 0.5f});
    } else if (atlas) {
        uv0 = uv1 = atlas->WhiteUv();
    }
    const glm::vec2 max = min + size;
    auto uvAt = [&](glm::vec2 f) { return uv0 + (uv1 - uv0) * f; };

    // Nine-slice over [lo, hi]: the sprite's border kept at its size (in view pixels), shrunk
    // together where the box is smaller than the borders.
    auto sliced = [&](glm::vec2 lo, glm::vec2 hi) {
        const glm::vec2 box = hi - lo;
        const float unit = scale * n.rect->CanvasScale().x / sprite->pixelsPerUnit;
        glm::vec4 b = sprite->border * unit;
        // Borders of 24 sprite pixels at 2 view pixels each want 96 pixels; in a box 60 wide they
        // shrink by 0.625 to 30 each and the middle column vanishes.
        const float fx = b.x + b.z > box.x ? box.x / (b.x + b.z) : 1.0f;
        const float fy = b.y + b.w > box.y ? box.y / (b.y + b.w) : 1.0f;
        b *= glm::vec4(fx, fy, fx, fy);
        const glm::vec2 sz(sprite->region.size);
        const float xs[4] = {lo.x, lo.x + b.x, hi.x - b.z, hi.x};
        const float ys[4] = {lo.y, lo.y + b.y, hi.y - b.w, hi.y};
        // Texture cuts use the unshrunk border, so a squeezed corner still shows its whole
        // picture. A border of 24 on a 96-pixel sprite cuts at 0.25 and 0.75.
        const float us[4] = {0.0f, sprite->border.x / sz.x, 1.0f - sprite->border.z / sz.x, 1.0f};
        const float vs[4] = {0.0f, sprite->border.y / sz.y, 1.0f - sprite->border.w / sz.y, 1.0f};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                e.Quad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, uvAt({us[x], vs[y]}),
                       uvAt({us[x + 1], vs[y + 1]}));
    };
    // True only when there is a sprite, which sliced relies on because it reads the sprite
    // unchecked.
    const bool bordered = sprite && sprite->border != glm::vec4(0.0f);
    if (image->Type() == ImageType::Sliced && sprite) {
        sliced(min, max);
        return;
    }

    // Also takes a Sliced image without a sprite, which becomes one plain quad. A full bar with a
    // border is still sliced, so its ends look the same as when it was partly filled.
    if (image->Type() != ImageType::Filled || image->FillAmount() >= 1.0f) {
        if (image->Type() == ImageType::Filled && bordered)
            sliced(min, max);
        else
            e.Quad(min, max, uv0, uv1);
        return;
    }
    const float f = image->FillAmount();
    if (f <= 0.0f) return;
    if (image->Method() == FillMethod::Horizontal || image->Method() == FillMethod::Vertical) {
        glm::vec2 lo(0.0f), hi(1.0f);
        const int axis = image->Method() == FillMethod::Horizontal ? 0 : 1;
        // Origin 0 fills from the left or bottom, any other value from the right or top: a fill of
        // 0.25 from the right covers 0.75 to 1. Without a border the picture is cropped to that
        // part, not squeezed into it.
        if (image->FillOrigin() == 0)
            hi[axis] = f;
        else
            lo[axis] = 1.0f - f;
        // A bordered sprite (a rounded bar) keeps its rounded ends on the filled part.
        if (bordered)
            sliced(min + size * lo, min + size * hi);
        else
            e.Quad(min + size * lo, min + size * hi, uvAt(lo), uvAt(hi));
        return;
    }
    // Radial: a fan from the centre through the rect's edge, from the origin's side round by
    // fillAmount of a turn; corners are where the edge bends, so they become fan points.
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // Origins 0 to 3 start at the middle of the bottom, right, top and left edge; angles grow
    // counter-clockwise because y points up.
    const float start = kStart[std::clamp(image->FillOrigin(), 0, 3)];
    const float dir = image->FillClockwise() ? -1.0f : 1.0f;
    const float sweep = 360.0f * f;
    auto point = [&](float degrees) {
        // Angles are taken on a square that is then stretched to the rect, so the corners stay at
        // 45 degrees and its odd multiples whatever the rect's proportions.
        const glm::vec2 unit = (SquareEdge(degrees) + glm::vec2(1.0f)) * 0.5f;
        return e.Vertex(min + size * unit, uvAt(unit));
    };
    const std::uint32_t centre = e.Vertex(min + size * 0.5f, uvAt(glm::vec2(0.5f)));
    std::uint32_t previous = point(start);
    float travelled = 0.0f;
    while (travelled < sweep) {
        // The next corner along the way (corners sit at 45 + 90k degrees).
        const float angle = start + dir * travelled;
        const float toCorner = dir < 0.0f
                                   ? std::fmod(std::fmod(angle - 45.0f, 90.0f) + 90.0f, 90.0f)
                                   : std::fmod(std::fmod(45.0f - angle, 90.0f) + 90.0f, 90.0f);
        // Standing on a corner the distance comes out as 0, which would stall the loop, so it
        // becomes the full 90 degrees to the next one. A clockwise quarter from the top steps 45
        // degrees to the upper-right corner, then 45 more to the middle of the right edge.
        const float step = std::min(toCorner > 1e-4f ? toCorner : 90.0f, sweep - travelled);
        travelled += step;
        const std::uint32_t next = point(start + dir * travelled);
        // Swapping the last two points for the clockwise direction keeps the winding the same as
        // that of the quads.
        if (dir < 0.0f)
            e.Triangle(centre, next, previous);
        else
            e.Triangle(centre, previous, next);
        previous = next;
    }
}

void Canvas::ReadFields(scene::FieldReader& f) {
    // The value is stored before it is checked, so a rejected one remains in the field;
    // ScaleFactor bounds both the resolution and the match when it uses them.
    if (f.Read("referenceResolution", _referenceResolution) &&
        (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f))
        f.Fail("referenceResolution", "must be two sizes > 0");
    if (f.Read("matchWidthOrHeight", _match) && (_match < 0.0f || _match > 1.0f))
        f.Fail("matchWidthOrHeight", "must be between 0 and 1");
    f.Read("sortOrder", _sortOrder);
}

glm::vec3 WorldToViewport(const glm::mat4& viewProjection, glm::vec3 world) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // Keeps the division finite for a point in the camera's plane. Behind the camera w is negative
    // and the division mirrors x and y, so callers need to check the sign of the returned z, which
    // is the unaltered clip w.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, clip.w};
}

}  // namespace lotmerge::canvas
