/*
 * Checks text layout and label drawing against a recording renderer whose simple metrics let the
 * expected positions be worked out by hand. The first tests parse markup and call LayoutText
 * directly, with no engine involved, and compare the placed pieces. The later ones use a fixture
 * in which the same renderer both measures text for the engine and records what is drawn. There a
 * test changes a label, draws a frame and reads the recorded texts and triangles.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/SpriteFactory.h"
#include "engine/TextLayout.h"

using namespace Zorvik::Engine;
using Testing::RecordingRenderer;

namespace {

// With the recording metrics a size-10 letter is 5 wide and its line 12 high.
constexpr RunStyle Size10{10, false, std::nullopt};

// Keeps just the text and offset of a piece, so expected values need not spell out style and size.
// Comparison is exact, which works because the metrics give whole numbers here.
struct PlacedText {
    std::string text;
    Vec2 offset;
    bool operator==(const PlacedText&) const = default;
};

// Lets a failed comparison print as "ab"@(10,0) instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const PlacedText& p) {
    return os << "\"" << p.text << "\"@(" << p.offset.x << "," << p.offset.y << ")";
}

std::vector<PlacedText> Placed(const TextLayoutResult& layout) {
    std::vector<PlacedText> placed;
    for (const TextPiece& piece : layout.pieces) placed.push_back({piece.text, piece.offset});
    return placed;
}

TextLayoutResult Lay(std::string_view markup, const TextLayoutOptions& options) {
    static const RecordingRenderer metrics;
    return LayoutText(ParseRichText(markup, Size10), options, metrics);
}

// Options not set here keep their defaults; tests for spacing or shrinking change them on the
// returned value.
TextLayoutOptions Box(Vec2 box, TextAlign alignment = TextAlign::TopLeft, bool wrap = true) {
    TextLayoutOptions options;
    options.box = box;
    options.alignment = alignment;
    options.wrap = wrap;
    return options;
}

// The name becomes the test name suffix, so it must be unique and made of letters and digits.
struct WrapCase {
    const char* name;
    std::string markup;
    float width;
    bool wrap;
    std::vector<PlacedText> expected;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksLines) {
    const WrapCase& c = GetParam();
    // The height of 100 exceeds the tallest expected text, so width alone decides the breaks.
    EXPECT_EQ(Placed(Lay(c.markup, Box({c.width, 100}, TextAlign::TopLeft, c.wrap))), c.expected);
}

// At 5 per letter "aaa bbb" is 35 and fits in 40, but " ccc" would make 55, so it breaks and the
// space at the break is dropped. A long word first moves to its own line and is then cut:
// "bcdefgh" at width 20 gives "bcde" and "fgh". An empty line still takes 12, which puts b at 24.
// "ab" and "cd" form one word across two styles and stay together, and the last Devanagari cluster
// keeps its four code points.
INSTANTIATE_TEST_SUITE_P(
    TextLayout, WrapTest,
    ::testing::Values(
        WrapCase{"AtSpaces", "aaa bbb ccc", 40, true, {{"aaa bbb", {0, 0}}, {"ccc", {0, 12}}}},
        WrapCase{"ExactFitStays", "aaaa bb", 20, true, {{"aaaa", {0, 0}}, {"bb", {0, 12}}}},
        WrapCase{"LongWordByCodePoint",
                 "abcdefghij",
                 20,
                 true,
                 {{"abcd", {0, 0}}, {"efgh", {0, 12}}, {"ij", {0, 24}}}},
        WrapCase{"LongWordAfterShortOne",
                 "a bcdefgh",
                 20,
                 true,
                 {{"a", {0, 0}}, {"bcde", {0, 12}}, {"fgh", {0, 24}}}},
        WrapCase{"ExplicitBreaksAndEmptyLine", "a\n\nb", 100, true, {{"a", {0, 0}}, {"b", {0, 24}}}},
        WrapCase{"LeadingSpacesKept", "x\n  y", 100, true, {{"x", {0, 0}}, {"  y", {0, 12}}}},
        WrapCase{"WordSpanningRunsStaysWhole",
                 "ab<b>cd</b> ef",
                 25,
                 true,
                 {{"ab", {0, 0}}, {"cd", {10, 0}}, {"ef", {0, 12}}}},
        WrapCase{"NoWrapKeepsOneLine", "aaa bbb ccc", 20, false, {{"aaa bbb ccc", {0, 0}}}},
        WrapCase{"DevanagariBreaksBetweenClusters", "नमस्ते", 10, true, {{"नम", {0, 0}}, {"स्ते", {0, 12}}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AlignCase {
    TextAlign alignment;
    Vec2 offset;
};

TEST(TextLayoutTest, AlignsInTheBox) {
    // "ab" is 10 x 12 in a 100 x 60 box.
    const AlignCase cases[] = {
        {TextAlign::TopLeft, {0, 0}},     {TextAlign::Top, {45, 0}},     {TextAlign::TopRight, {90, 0}},
        {TextAlign::Left, {0, 24}},       {TextAlign::Center, {45, 24}}, {TextAlign::Right, {90, 24}},
        {TextAlign::BottomLeft, {0, 48}}, {TextAlign::Bottom, {45, 48}}, {TextAlign::BottomRight, {90, 48}}};
    for (const AlignCase& c : cases)
        EXPECT_EQ(Placed(Lay("ab", Box({100, 60}, c.alignment))), (std::vector<PlacedText>{{"ab", c.offset}}))
            << static_cast<int>(c.alignment);
    // An infinite box has no usable free space to share out, so lines align to the widest one:
    // "ab" is 10 wide against 20 and starts at 10.
    const float unbounded = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Placed(Lay("ab\nabcd", Box({unbounded, unbounded}, TextAlign::BottomRight))),
              (std::vector<PlacedText>{{"ab", {10, 0}}, {"abcd", {0, 12}}}))
        << "measuring without a box aligns within the text";
}

// "aaaa bb" is 35 wide and wraps at 30. The lines are 20 and 10 wide, so they start at 5 and 10,
// and the 24 high block starts at (100 - 24) / 2 = 38. The extent is that of the text, not of the
// box.
TEST(TextLayoutTest, CentresEveryLineOnItsOwn) {
    const TextLayoutResult layout = Lay("aaaa bb", Box({30, 100}, TextAlign::Center));
    EXPECT_EQ(Placed(layout), (std::vector<PlacedText>{{"aaaa", {5, 38}}, {"bb", {10, 50}}}));
    EXPECT_EQ(layout.extent, (Vec2{20, 24}));
}

TEST(TextLayoutTest, MixedSizesShareTheLineBottomAndSpritesSitOnIt) {
    const TextLayoutResult layout = Lay("a<size=20>B</size><sprite=0>", Box({100, 100}));
    ASSERT_EQ(layout.pieces.size(), 3u);
    EXPECT_EQ(layout.pieces[0].offset, (Vec2{0, 12}));
    EXPECT_EQ(layout.pieces[1].offset, (Vec2{5, 0}));
    EXPECT_EQ(layout.pieces[1].style.size, 20);
    EXPECT_EQ(layout.pieces[2].spriteIndex, 0);
    EXPECT_EQ(layout.pieces[2].offset, (Vec2{15, 13}));
    EXPECT_EQ(layout.pieces[2].size, (Vec2{10, 10}));
    EXPECT_EQ(layout.extent, (Vec2{25, 24}));
}

// Spacing scales the step between lines, 12 * 1.5 = 18, but not the height of the last line, so
// the extent is 18 + 12 = 30.
TEST(TextLayoutTest, LineSpacingSpreadsLines) {
    TextLayoutOptions options = Box({100, 100});
    options.lineSpacing = 1.5f;
    const TextLayoutResult layout = Lay("a\nb", options);
    EXPECT_EQ(Placed(layout), (std::vector<PlacedText>{{"a", {0, 0}}, {"b", {0, 18}}}));
    EXPECT_EQ(layout.extent.y, 30);
}

// A final break opens an empty second line, while empty text has no line at all.
TEST(TextLayoutTest, TrailingBreakAddsALine) {
    EXPECT_EQ(Lay("a\n", Box({100, 100})).lineCount, 2);
    EXPECT_EQ(Lay("", Box({100, 100})).lineCount, 0);
}

// The expected scale is a range from low to high, which allows a result slightly below the exact
// fit.
struct ShrinkCase {
    const char* name;
    std::string markup;
    Vec2 box;
    bool wrap;
    float minScale;
    float low;
    float high;
    int lines;
};

// Text that fits keeps scale 1 and is not enlarged. Width 50 for 100 gives 0.5, and a minimum of
// 0.8 wins even though the text still overflows. In the wrapped case height decides, 30 / 48 =
// 0.625; one line would be 43.75 wide at that scale, more than 40, so two lines remain.
TEST(TextLayoutTest, ShrinksToFit) {
    // At size 20 "abcdefghij" is 100 wide; "aaa bbb" wraps into two lines 48 high.
    const ShrinkCase cases[] = {
        {"FitsAlready", "<size=20>abcdefghij", {200, 30}, false, 0.25f, 1, 1, 1},
        {"WidthLimits", "<size=20>abcdefghij", {50, 30}, false, 0.25f, 0.49f, 0.5f, 1},
        {"StopsAtMinimum", "<size=20>abcdefghij", {50, 30}, false, 0.8f, 0.8f, 0.8f, 1},
        {"HeightLimitsWrappedText", "<size=20>aaa bbb", {40, 30}, true, 0.1f, 0.615f, 0.625f, 2},
    };
    for (const ShrinkCase& c : cases) {
        TextLayoutOptions options = Box(c.box, TextAlign::TopLeft, c.wrap);
        options.shrinkToFit = true;
        options.minScale = c.minScale;
        const TextLayoutResult layout = Lay(c.markup, options);
        EXPECT_GE(layout.scale, c.low) << c.name;
        EXPECT_LE(layout.scale, c.high) << c.name;
        EXPECT_EQ(layout.lineCount, c.lines) << c.name;
        ASSERT_FALSE(layout.pieces.empty());
        // The pieces already carry the scaled size, so whoever draws them must not apply the scale
        // again.
        EXPECT_FLOAT_EQ(layout.pieces[0].style.size, 20 * layout.scale) << c.name;
    }
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override { engine_.SetTextMetrics(&renderer_); }

    Label* MakeLabel(std::string text, Vec2 size = {200, 50}) {
        GameObject* root = engine_.Scenes().PersistentScene().CreateRoot("Root");
        // The top-left corner lies at (100, 200), which is included in the drawn positions the
        // tests expect.
        root->Rect().Anchor({0, 0}, size, {100, 200});
        auto* label = root->AddComponent<Label>();
        label->SetText(std::move(text));
        return label;
    }
    // Tests that draw several times expect the records to hold the last frame alone.
    void Draw() { engine_.Render(renderer_); }

    Engine engine_;
    RecordingRenderer renderer_;
};

// Label alpha 0.5 times group alpha 0.5 gives 0.25, and the opaque outline is faded by both as
// well. A colour tag replaces the label's red but keeps that combined alpha. The size of 32 is the
// label's default, as nothing sets it here.
TEST_F(LabelTest, RunColoursCombineWithTheLabelAndCanvasGroup) {
    Label* label = MakeLabel("a<color=#00ff00>b</color>");
    label->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    label->color = {1, 0, 0, 0.5f};
    label->bold = true;
    label->outlineColor = {0, 0, 1, 1};
    label->outlineWidth = 2;
    Draw();
    ASSERT_EQ(renderer_.texts.size(), 2u);
    const TextStyle& a = renderer_.texts[0].style;
    EXPECT_EQ(renderer_.texts[0].text, "a");
    EXPECT_EQ(a.color, (Color{1, 0, 0, 0.25f}));
    EXPECT_EQ(a.outlineColor, (Color{0, 0, 1, 0.25f}));
    EXPECT_EQ(a.outlineWidth, 2);
    EXPECT_TRUE(a.bold);
    EXPECT_EQ(a.size, 32);
    EXPECT_EQ(renderer_.texts[1].style.color, (Color{0, 1, 0, 0.25f}));
}

struct TransformCase {
    const char* name;
    Vec2 scale;
    float rotation;
    Vec2 origin;
    float a;
    float b;
};

// Scaling doubles the inner offset to (190, 38), so the origin is (290, 238). A quarter turn maps
// (95, 19) to (-19, 95), which gives (81, 295).
TEST_F(LabelTest, DrawsThroughTheObjectsScaleAndRotation) {
    // "ab" at size 10 is 10 x 12, centred in 200 x 50 at (95, 19); the object turns about its top-left.
    const TransformCase cases[] = {
        {"Plain", {1, 1}, 0, {195, 219}, 1, 0},
        {"Scaled", {2, 2}, 0, {290, 238}, 2, 0},
        {"Rotated", {1, 1}, 90, {81, 295}, 0, 1},
    };
    Label* label = MakeLabel("ab");
    label->fontSize = 10;
    // One label serves the cases in turn, so each sets both scale and rotation to leave nothing
    // from the one before.
    for (const TransformCase& c : cases) {
        label->gameObject()->Rect().localScale = c.scale;
        label->gameObject()->Rect().rotation = c.rotation;
        Draw();
        ASSERT_EQ(renderer_.texts.size(), 1u) << c.name;
        const Affine2D& t = renderer_.texts[0].transform;
        EXPECT_NEAR(t.tx, c.origin.x, 1e-3) << c.name;
        EXPECT_NEAR(t.ty, c.origin.y, 1e-3) << c.name;
        EXPECT_NEAR(t.a, c.a, 1e-5) << c.name;
        EXPECT_NEAR(t.b, c.b, 1e-5) << c.name;
    }
}

// At size 40 the ten letters are 200 by 48, twice the box both ways, so the fitted size is 20.
// Wrapping is off so that the text cannot fit by breaking instead, and the minimum of 10 is not
// reached.
TEST_F(LabelTest, AutoSizeShrinksTheDrawnFont) {
    Label* label = MakeLabel("abcdefghij", {100, 24});
    label->fontSize = 40;
    label->minFontSize = 10;
    label->wrap = false;
    Draw();
    ASSERT_EQ(renderer_.texts.size(), 1u);
    EXPECT_EQ(renderer_.texts[0].style.size, 40) << "no shrinking unless asked";
    label->autoSize = true;
    Draw();
    ASSERT_EQ(renderer_.texts.size(), 1u);
    EXPECT_LE(renderer_.texts[0].style.size, 20);
    EXPECT_GT(renderer_.texts[0].style.size, 19.9f);
}

// A frame is drawn before each change, so a layout kept from the earlier frame would show up as a
// wrong count or text.
TEST_F(LabelTest, FollowsTextAndSizeChanges) {
    Label* label = MakeLabel("aaa bbb", {200, 50});
    label->fontSize = 10;
    Draw();
    ASSERT_EQ(renderer_.texts.size(), 1u);
    label->gameObject()->Rect().sizeDelta = {20, 50};
    Draw();
    EXPECT_EQ(renderer_.texts.size(), 2u) << "a narrower box wraps";
    label->SetText("c");
    Draw();
    EXPECT_EQ(renderer_.AllText(), "c");
}

// At size 20 the line is 24 high and the sprite square starts 2 below its top, at y 202. The text
// begins after the square, at x 100 + 20 = 120. Top-left alignment keeps centring out of these
// numbers.
TEST_F(LabelTest, InlineSpritesDrawAsSquaresOfTheFontSize) {
    Label* label = MakeLabel("<sprite=0>100<sprite=3>", {200, 50});
    label->fontSize = 20;
    label->alignment = TextAlign::TopLeft;
    label->inlineSprites = {SpriteFactory::Circle(16, Color::White())};
    Draw();
    ASSERT_EQ(renderer_.triangles.size(), 1u) << "index 3 has no sprite and draws nothing";
    const RecordingRenderer::Triangles& quad = renderer_.triangles[0];
    EXPECT_EQ(quad.sprite, label->inlineSprites[0].get());
    const Rect bounds = quad.Bounds();
    EXPECT_NEAR(bounds.x, 100, 1e-3);
    EXPECT_NEAR(bounds.y, 202, 1e-3);
    EXPECT_NEAR(bounds.width, 20, 1e-3);
    EXPECT_NEAR(bounds.height, 20, 1e-3);
    ASSERT_EQ(renderer_.texts.size(), 1u);
    EXPECT_EQ(renderer_.texts[0].text, "100");
    EXPECT_NEAR(renderer_.texts[0].Origin().x, 120, 1e-3);
}

// Width 0 means no limit, giving 7 * 5 = 35 on one line. Width 20 breaks it into two lines of 15,
// unless wrapping is off, when the width has no effect.
TEST_F(LabelTest, PreferredSizeWrapsOnlyWithAWidth) {
    Label* label = MakeLabel("aaa bbb");
    label->fontSize = 10;
    EXPECT_EQ(label->PreferredSize(0), (Vec2{35, 12}));
    EXPECT_EQ(label->PreferredSize(20), (Vec2{15, 24}));
    label->wrap = false;
    EXPECT_EQ(label->PreferredSize(20), (Vec2{35, 12}));
}

// The plain text leaves out tags and the sprite but keeps the space between them.
TEST_F(LabelTest, DescribesThePlainText) {
    Label* label = MakeLabel("<b>Pay</b> <sprite=0><color=red>१००</color>");
    EXPECT_FALSE(label->raycastTarget);
    WidgetInfo info;
    label->Describe(info);
    EXPECT_EQ(info.type, "Label");
    EXPECT_EQ(info.text, "Pay १००");
    label->richText = false;
    // The raw markup is far wider than the box, and wrapping would drop spaces at the breaks, so
    // the drawn text would no longer equal Text().
    label->wrap = false;
    EXPECT_EQ(label->PlainText(), label->Text());
    Draw();
    EXPECT_EQ(renderer_.AllText(), label->Text()) << "markup is shown as typed without rich text";
}

}  // namespace
