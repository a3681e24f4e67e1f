#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Sprite.h"
#include "engine/TextLayout.h"

namespace Zorvik::Engine {

// Text inside the object's rectangle: rich-text markup, word wrap, alignment and shrink-to-fit.
class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& Text() const { return text_; }

    float fontSize = 32;
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    bool richText = true;
    bool wrap = true;
    // Shrinks the font towards minFontSize until the text fits the rectangle.
    bool autoSize = false;
    float minFontSize = 12;
    Color outlineColor = Color::Black();
    float outlineWidth = 0;
    float lineSpacing = 1;
    // What <sprite=N> draws.
    std::vector<SpritePtr> inlineSprites;

    // The text as shown: markup removed.
    std::string PlainText() const;
    // Size the text takes at fontSize when wrapped to maxWidth (no wrapping when maxWidth <= 0).
    Vec2 PreferredSize(float maxWidth) const;
    // The text laid out in the object's current rectangle, as Draw shows it.
    const TextLayoutResult& Layout() const;

    void Draw(DrawContext& context) override;
    void Describe(WidgetInfo& info) const override;

private:
    struct LayoutKey {
        std::string text;
        float fontSize;
        bool bold;
        TextAlign alignment;
        bool richText;
        bool wrap;
        bool autoSize;
        float minFontSize;
        float lineSpacing;
        Vec2 box;
        const ITextMetrics* metrics;
    };
    struct CachedLayout {
        std::optional<LayoutKey> key;
        TextLayoutResult result;
    };

    std::vector<TextRun> Runs() const;
    const TextLayoutResult& LayoutIn(Vec2 box, bool wrapLines, bool shrink) const;

    std::string text_;
    // Draw and the layout groups ask for a few sizes each frame; a small cache keeps that cheap.
    mutable std::array<CachedLayout, 3> cache_;
    mutable std::size_t nextSlot_ = 0;
};

}  // namespace Zorvik::Engine
