#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/Sprite.h"
#include "engine/Types.h"

namespace Zorvik::Engine {

struct Vertex {
    Vec2 position;  // screen units
    Color color;
    Vec2 uv;  // 0..1 across the sprite; ignored without one
};

struct TextStyle {
    float size = 32;  // pixel height of the font, in screen units
    bool bold = false;
    Color color = Color::White();
    Color outlineColor = Color::Black();
    float outlineWidth = 0;

    bool operator==(const TextStyle&) const = default;
};

// Font metrics for layout. Widths are in screen units for a single line without markup.
class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    virtual float Width(std::string_view utf8, float size, bool bold) const = 0;
    virtual float LineHeight(float size, bool bold) const = 0;
};

// The one drawing path: everything on screen is triangles, optionally textured by a sprite, and
// single-line text runs. Coordinates are screen units of the engine's screen size.
class IRenderer : public ITextMetrics {
public:
    virtual void BeginFrame(Color clear) = 0;
    // Begins a frame that draws over the last finished frame's picture instead of clearing it; false
    // when the renderer does not keep that picture.
    virtual bool ResumeLastFrame() { return false; }
    virtual void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                               const Sprite* sprite) = 0;
    // One run of plain text whose top-left corner lands at transform's origin; transform may scale
    // and rotate it.
    virtual void DrawText(std::string_view utf8, const TextStyle& style, const Affine2D& transform) = 0;
    virtual void PushClip(const Rect& screenRect) = 0;
    virtual void PopClip() = 0;
    virtual void EndFrame() = 0;
    // Keeps a copy of what this frame has drawn so far, outside any clip; false when the renderer
    // cannot.
    virtual bool KeepPicture() { return false; }
    // Puts the kept picture in place of what this frame has drawn so far; false without one.
    virtual bool RestorePicture() { return false; }
    // Writes the last finished frame as a PNG file.
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

}  // namespace Zorvik::Engine
