#pragma once
// An image: a solid colour (no sprite) or a sprite of the canvas assets, drawn over its rect.
//
//   type Simple   the sprite stretched over the rect
//        Sliced   nine-slice: the sprite's border (see Assets.h) kept at its size, the middle
//                 stretched; rounded panels are sliced images of a rounded sprite
//        Filled   only a part is drawn: fillAmount (0..1) of the rect, by fillMethod
//                 Horizontal (origin 0 left, 1 right), Vertical (0 bottom, 1 top) or Radial360
//                 (origin 0 bottom, 1 right, 2 top, 3 left; clockwise or not). A linear fill
//                 of a sprite with a border draws the filled part nine-sliced, so a rounded
//                 bar keeps its rounded ends at every fill
//
// Template JSON: {"type": "Image", "fields": {"sprite": "panel", "type": "Sliced",
//   "color": [1, 1, 1, 1], "raycastTarget": true, "fillMethod": "Horizontal",
//   "fillOrigin": 0, "fillAmount": 1, "fillClockwise": true}}
// A raycast target by default.

#include <string>

#include "platform/canvas/Graphic.h"

namespace lotmerge::canvas {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    // The sprite's name in the assets; empty for a solid image.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string name) { _sprite = std::move(name); }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod Method() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    // 0..1; values outside are clamped.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }

    void ReadFields(scene::FieldReader& f) override;

private:
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
};

}  // namespace lotmerge::canvas
