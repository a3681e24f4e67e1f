#pragma once

#include "engine/Graphic.h"
#include "engine/Shapes.h"
#include "engine/Sprite.h"

namespace Zorvik::Engine {

// A coloured shape filling the object's rectangle, optionally textured by a sprite (tinted by color),
// outlined by a border and partly revealed by a fill.
class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageShape shape = ImageShape::Rect;
    float cornerRadius = 0;
    FillMethod fillMethod = FillMethod::None;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // Fits the sprite inside the rectangle keeping its width:height ratio.
    bool preserveAspect = false;
    Color borderColor = Color::Clear();
    float borderWidth = 0;

    void Draw(DrawContext& context) override;
    void Describe(WidgetInfo& info) const override;
};

}  // namespace Zorvik::Engine
