/*
 * Turns a label's text into styled runs, lays them out and draws them. Drawing, measuring and the
 * public layout query all go through LayoutIn, which parses the text and calls LayoutText only
 * when none of the cached layouts matches the label's current fields, box and metrics. The
 * references it returns point into that cache, and slots are reused in turn, so a result should be
 * read before many other layouts of the same label are asked for.
 */
#include "engine/Label.h"

#include <limits>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Shapes.h"

namespace Zorvik::Engine {

namespace {

// Used only when no engine is running, so a label can still be measured.
class EstimateMetrics final : public ITextMetrics {
public:
    float Width(std::string_view utf8, float size, bool /*bold*/) const override {
        // Counts half the font size per code point: 5 code points at size 20 measure 50.
        return 0.5f * size * static_cast<float>(Utf8CodePointCount(utf8));
    }
    float LineHeight(float size, bool /*bold*/) const override { return 1.2f * size; }
};

const ITextMetrics& Metrics() {
    static const EstimateMetrics estimate;
    // Chosen anew on each call, so a label measured before the engine runs switches to the real
    // metrics afterwards.
    return Engine::HasCurrent() ? Engine::Current().TextMetrics() : estimate;
}

}  // namespace

std::vector<TextRun> Label::Runs() const {
    // The base style carries no colour; Draw fills in the label's own. A colour change therefore
    // needs no new layout.
    const RunStyle base{fontSize, bold, std::nullopt};
    if (richText) return ParseRichText(text_, base);
    if (text_.empty()) return {};
    return {TextRun{text_, base, -1}};
}

std::string Label::PlainText() const { return richText ? RunsPlainText(Runs()) : text_; }

const TextLayoutResult& Label::LayoutIn(Vec2 box, bool wrapLines, bool shrink) const {
    const ITextMetrics& metrics = Metrics();
    // Compared in place: a label is laid out in every frame it is drawn, and copying its text to
    // look it up would allocate for every longer text.
    const auto same = [&](const LayoutKey& k) {
        // The metrics address is part of the key, so layouts made with the estimate are not reused
        // once an engine supplies its own.
        return k.text == text_ && k.fontSize == fontSize && k.bold == bold && k.alignment == alignment &&
               k.richText == richText && k.wrap == wrapLines && k.autoSize == shrink &&
               k.minFontSize == minFontSize && k.lineSpacing == lineSpacing && k.box == box &&
               k.metrics == &metrics;
    };
    for (const CachedLayout& cached : cache_)
        if (cached.key && same(*cached.key)) return cached.result;
    LayoutKey key{text_,  fontSize,    bold,        alignment, richText, wrapLines,
                  shrink, minFontSize, lineSpacing, box,       &metrics};
    TextLayoutOptions options;
    options.box = box;
    options.alignment = alignment;
    options.wrap = wrapLines;
    options.lineSpacing = lineSpacing;
    options.shrinkToFit = shrink;
    // The limit is passed as a scale: minimum 10 with font size 40 gives 0.25. A font size of zero
    // or less would break the division, so it gets 1.
    options.minScale = fontSize > 0 ? minFontSize / fontSize : 1;
    CachedLayout& slot = cache_[nextSlot_];
    nextSlot_ = (nextSlot_ + 1) % cache_.size();
    // The key is stored after the result, so if LayoutText throws, the slot still pairs its old
    // key with its old result.
    slot.result = LayoutText(Runs(), options, metrics);
    slot.key = std::move(key);
    return slot.result;
}

const TextLayoutResult& Label::Layout() const { return LayoutIn(gameObject()->Size(), wrap, autoSize); }

Vec2 Label::PreferredSize(float maxWidth) const {
    // A maxWidth of zero or less means one unbounded width without wrapping. Shrinking is off, so
    // the text is measured at its full font size.
    const bool wrapLines = wrap && maxWidth > 0;
    const float width = wrapLines ? maxWidth : std::numeric_limits<float>::infinity();
    return LayoutIn({width, std::numeric_limits<float>::infinity()}, wrapLines, false).extent;
}

void Label::Draw(DrawContext& context) {
    const TextLayoutResult& layout = LayoutIn(context.size, wrap, autoSize);
    const Affine2D& transform = context.toScreen;
    const float alpha = color.a * context.alpha;
    Mesh mesh;
    for (const TextPiece& piece : layout.pieces) {
        if (piece.spriteIndex >= 0) {
            const auto index = static_cast<std::size_t>(piece.spriteIndex);
            // A sprite index without a sprite draws nothing, but the other pieces keep their
            // offsets.
            if (index >= inlineSprites.size() || !inlineSprites[index]) continue;
            mesh.Clear();
            Shapes::AddSprite(mesh, *inlineSprites[index],
                              {piece.offset.x, piece.offset.y, piece.size.x, piece.size.y}, true,
                              Color::White().WithAlpha(alpha), transform);
            mesh.Draw(context.renderer, inlineSprites[index].get());
            continue;
        }
        // The label's alpha is already in alpha, so it is reset to 1 here. With color.a 0.5 and
        // context alpha 0.5 the text gets 0.25 rather than 0.125. A run's own colour keeps its
        // alpha as a further factor.
        const Color runColor = piece.style.color.value_or(color.WithAlpha(1));
        TextStyle style;
        style.size = piece.style.size;
        style.bold = piece.style.bold;
        style.color = runColor.WithAlpha(runColor.a * alpha);
        style.outlineColor = outlineColor.WithAlpha(outlineColor.a * alpha);
        // The outline follows the layout's scale, so shrunken text gets a thinner one.
        style.outlineWidth = outlineWidth * layout.scale;
        context.renderer.DrawText(piece.text, style, transform * Affine2D::Translate(piece.offset));
    }
}

void Label::Describe(WidgetInfo& info) const {
    info.type = "Label";
    info.text = PlainText();
}

}  // namespace Zorvik::Engine
