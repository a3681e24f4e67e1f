#pragma once

#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/RichText.h"

namespace Zorvik::Engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Where an alignment puts content inside a box: 0 start, 0.5 middle, 1 end, per axis (y down).
Vec2 AlignmentFraction(TextAlign alignment);

struct TextLayoutOptions {
    Vec2 box;  // the rectangle the text is laid out in, from (0,0)
    TextAlign alignment = TextAlign::TopLeft;
    bool wrap = true;  // break lines at spaces to the box width
    float lineSpacing = 1;
    // Shrinks every run in proportion until the text fits the box, down to minScale of its size.
    bool shrinkToFit = false;
    float minScale = 1;
};

// One piece to draw: a text span of one run on one line, or an inline sprite.
struct TextPiece {
    std::string text;
    RunStyle style;
    int spriteIndex = -1;
    Vec2 offset;  // top-left corner inside the box
    Vec2 size;    // text: measured width and line height; sprite: the square it fills
};

struct TextLayoutResult {
    std::vector<TextPiece> pieces;
    Vec2 extent;      // width of the widest line and height of all lines
    float scale = 1;  // applied to the run sizes by shrinking
    int lineCount = 0;
};

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                            const ITextMetrics& metrics);

}  // namespace Zorvik::Engine
