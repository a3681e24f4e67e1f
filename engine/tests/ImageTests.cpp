/*
 * Checks the geometry, colours and redraw decisions of images, and the pixels that the sprite
 * factory generates. Image tests place one widget at a known rectangle, render into a recording
 * renderer and measure the recorded triangles by area, bounds and vertex data, so they do not
 * depend on how a shape is cut into triangles. Sprite tests work on the RGBA bytes directly, first
 * against areas from geometry and then against stored hashes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "RecordingRenderer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/SpriteFactory.h"
#include "engine/Tween.h"

using namespace Zorvik::Engine;
using Testing::RecordingRenderer;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

class ImageTest : public ::testing::Test {
protected:
    // By default the image covers x 10 to 110 and y 20 to 120. The two offsets differ, so mixing
    // up the axes shows in the bounds.
    Image* MakeImage(Vec2 size = {100, 100}, Vec2 position = {10, 20}) {
        GameObject* root = engine_.Scenes().PersistentScene().CreateRoot("Root");
        root->Rect().Anchor({0, 0}, size, position);
        return root->AddComponent<Image>();
    }
    // Renders without running a frame, so no time passes and the picture is drawn even if nothing
    // changed.
    void Draw() { engine_.Render(renderer_); }

    Engine engine_;
    RecordingRenderer renderer_;
};

struct FillCase {
    const char* name;
    ImageShape shape;
    FillMethod method;
    // The starting edge, whose meaning depends on the method: 0 is left and 1 right for
    // horizontal, 0 is bottom and 1 top for vertical, and 0 to 3 are bottom, right, top and left
    // for radial.
    int origin;
    bool clockwise;
    float amount;
    float area;   // fraction of the rectangle
    Rect bounds;  // fractions of the rectangle
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class ImageFillTest : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, CoversTheFilledPart) {
    const FillCase& c = GetParam();
    Image* image = MakeImage();
    image->shape = c.shape;
    // Set for every case, though only the rounded rectangle expects its area to shrink because of
    // it.
    image->cornerRadius = 20;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;
    Draw();
    ASSERT_EQ(renderer_.triangles.size(), 1u);
    // Dividing by 100 * 100 turns the area into a fraction. The tolerance leaves room for curves
    // approximated by straight edges.
    EXPECT_NEAR(renderer_.TriangleArea() / 10000, c.area, 0.004);
    const Rect bounds = renderer_.triangles[0].Bounds();
    EXPECT_NEAR(bounds.x, 10 + 100 * c.bounds.x, 0.5);
    EXPECT_NEAR(bounds.y, 20 + 100 * c.bounds.y, 0.5);
    EXPECT_NEAR(bounds.width, 100 * c.bounds.width, 0.5);
    EXPECT_NEAR(bounds.height, 100 * c.bounds.height, 0.5);
}

constexpr ImageShape Box = ImageShape::Rect;
constexpr ImageShape Round = ImageShape::Circle;
constexpr FillMethod H = FillMethod::Horizontal;
constexpr FillMethod V = FillMethod::Vertical;
constexpr FillMethod R = FillMethod::Radial360;

// Radial fills sweep around the centre out to the rectangle's edge. An eighth clockwise from the
// right ends exactly at the bottom right corner: a triangle with legs of 0.5 and 0.5, area 0.125.
// Three quarters from the left leave out only the bottom left quadrant, so the bounds are still
// whole. Rounding with radius 20 removes (4 - Pi) * 400 over the four corners, leaving about
// 0.966. The final lambda makes the case names part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    ::testing::Values(
        FillCase{"Whole", Box, FillMethod::None, 0, true, 0.2f, 1, {0, 0, 1, 1}},
        FillCase{"HorizontalHalfFromLeft", Box, H, 0, true, 0.5f, 0.5f, {0, 0, 0.5f, 1}},
        FillCase{"HorizontalQuarterFromRight", Box, H, 1, true, 0.25f, 0.25f, {0.75f, 0, 0.25f, 1}},
        FillCase{"HorizontalBeyondOneIsWhole", Box, H, 0, true, 1.5f, 1, {0, 0, 1, 1}},
        FillCase{"VerticalHalfFromBottom", Box, V, 0, true, 0.5f, 0.5f, {0, 0.5f, 1, 0.5f}},
        FillCase{"VerticalFromTop", Box, V, 1, true, 0.3f, 0.3f, {0, 0, 1, 0.3f}},
        FillCase{"RadialWhole", Box, R, 0, true, 1, 1, {0, 0, 1, 1}},
        FillCase{"RadialQuarterFromTopClockwise", Box, R, 2, true, 0.25f, 0.25f, {0.5f, 0, 0.5f, 0.5f}},
        FillCase{"RadialQuarterFromTopAnticlockwise", Box, R, 2, false, 0.25f, 0.25f, {0, 0, 0.5f, 0.5f}},
        FillCase{"RadialHalfFromBottomClockwise", Box, R, 0, true, 0.5f, 0.5f, {0, 0, 0.5f, 1}},
        FillCase{"RadialEighthFromRightReachesTheCorner",
                 Box,
                 R,
                 1,
                 true,
                 0.125f,
                 0.125f,
                 {0.5f, 0.5f, 0.5f, 0.5f}},
        FillCase{"RadialThreeQuartersFromLeft", Box, R, 3, true, 0.75f, 0.75f, {0, 0, 1, 1}},
        FillCase{"CircleWhole", Round, FillMethod::None, 0, true, 1, Pi / 4, {0, 0, 1, 1}},
        FillCase{"CircleHorizontalHalf", Round, H, 0, true, 0.5f, Pi / 8, {0, 0, 0.5f, 1}},
        FillCase{"CircleRadialHalfFromTop", Round, R, 2, true, 0.5f, Pi / 8, {0.5f, 0, 0.5f, 1}},
        FillCase{"RoundedCornersCut",
                 ImageShape::RoundedRect,
                 FillMethod::None,
                 0,
                 true,
                 1,
                 1 - (4 - Pi) * 400 / 10000,
                 {0, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageTest, DrawsNothingWhenEmptyOrInvisible) {
    Image* image = MakeImage();
    const auto drawsNothing = [&](const char* what) {
        Draw();
        EXPECT_TRUE(renderer_.triangles.empty()) << what;
    };
    image->fillMethod = FillMethod::Radial360;
    image->fillAmount = 0;
    drawsNothing("radial fill at 0");
    image->fillMethod = FillMethod::Horizontal;
    // An amount below 0 must count as empty, not as a fill running the other way.
    image->fillAmount = -1;
    drawsNothing("negative fill");
    // Each cause is undone before the next is tried. Without this reset the negative amount could
    // hide a failure of the transparent case.
    image->fillMethod = FillMethod::None;
    image->color = Color::White().WithAlpha(0);
    drawsNothing("transparent colour");
    image->color = Color::White();
    image->gameObject()->Rect().sizeDelta = {0, 100};
    drawsNothing("zero width");
}

// Each change must bring a drawn frame; a frame after it with nothing changed must not be drawn.
TEST_F(ImageTest, AFrameIsDrawnOnlyWhenWhatItShowsChanged) {
    Image* image = MakeImage();
    GameObject* child = GameObject::Create("Caption", image->gameObject());
    auto* label = child->AddComponent<Label>();
    label->SetText("10:00");
    // A copy of its own, so that the test can change the pixels. The image and the repainting case
    // share this one object, which means the repaint has to be noticed although the sprite pointer
    // stays the same.
    const auto dot = std::make_shared<Sprite>(*SpriteFactory::Circle(8, Color::White()));
    // The changes build on each other and their order counts: the sprite must be set before it is
    // repainted, and the child hidden before it is shown.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"moved", [&] { image->gameObject()->Rect().anchoredPosition.x += 1; }},
        {"scaled",
         [&] {
             image->gameObject()->Rect().localScale = {2, 2};
         }},
        {"coloured", [&] { image->color = Color::Rgb(0x336699); }},
        {"given a sprite", [&] { image->sprite = dot; }},
        {"its sprite repainted in place", [&] { std::fill(dot->rgba.begin(), dot->rgba.end(), 7); }},
        {"filled less",
         [&] {
             image->fillMethod = FillMethod::Radial360;
             image->fillAmount = 0.5f;
         }},
        {"text changed", [&] { label->SetText("09:59"); }},
        {"hidden", [&] { child->SetActive(false); }},
        {"shown", [&] { child->SetActive(true); }},
        {"tweened",
         [&] {
             // One frame moves the image only part of the way, which is enough to require a
             // redraw.
             Tween::Move(image->gameObject(), {300, 300}, 1);
         }},
    };
    // Draws the initial state first, so the counts below reflect only the changes.
    engine_.Frame(1.0 / 60, &renderer_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const int before = renderer_.framesBegun;
        engine_.Frame(1.0 / 60, &renderer_);
        EXPECT_EQ(renderer_.framesBegun, before + 1) << "a change is drawn";
        // A running tween would keep changing the picture. Once it is killed, one more frame lets
        // everything settle before the count is taken.
        engine_.Tweens().KillAll();
        engine_.Frame(1.0 / 60, &renderer_);
        const int settled = renderer_.framesBegun;
        engine_.Frame(1.0 / 60, &renderer_);
        EXPECT_EQ(renderer_.framesBegun, settled) << "nothing changed, nothing drawn";
    }
    const int skipped = renderer_.framesBegun;
    // Render bypasses the check for changes that Frame makes when it is given a renderer.
    Draw();
    EXPECT_EQ(renderer_.framesBegun, skipped + 1) << "drawing on demand always draws";
    RecordingRenderer other;
    // Nothing in the scene has changed, but this renderer has not yet received the picture, so
    // skipping the frame would leave it with nothing.
    engine_.Frame(1.0 / 60, &other);
    EXPECT_EQ(other.framesBegun, 1) << "another renderer gets the frame";
}

TEST_F(ImageTest, ColourCarriesTheCanvasGroupAlpha) {
    Image* image = MakeImage();
    image->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    image->color = {1, 0.5f, 0, 0.8f};
    Draw();
    ASSERT_EQ(renderer_.triangles.size(), 1u);
    // Only alpha is multiplied, 0.8 * 0.5 = 0.4; red, green and blue stay as they were set.
    for (const Vertex& v : renderer_.triangles[0].vertices) EXPECT_EQ(v.color, (Color{1, 0.5f, 0, 0.4f}));
}

TEST_F(ImageTest, RotationAndScaleMoveTheGeometry) {
    Image* image = MakeImage({200, 100}, {100, 200});
    // The expected box fits a clockwise quarter turn about the top left corner at (100, 200), not
    // about the centre: the far end of the top edge goes from (300, 200) to (100, 400), and the
    // bottom left corner from (100, 300) to (0, 200).
    image->gameObject()->Rect().rotation = 90;
    Draw();
    ASSERT_EQ(renderer_.triangles.size(), 1u);
    const Rect turned = renderer_.triangles[0].Bounds();
    EXPECT_NEAR(turned.x, 0, 1e-3);
    EXPECT_NEAR(turned.y, 200, 1e-3);
    EXPECT_NEAR(turned.width, 100, 1e-3);
    EXPECT_NEAR(turned.height, 200, 1e-3);
    // Rotation is cleared so that the next area reflects the scale alone: 400 by 100.
    image->gameObject()->Rect().rotation = 0;
    image->gameObject()->Rect().localScale = {2, 1};
    Draw();
    EXPECT_NEAR(renderer_.TriangleArea(), 40000, 0.5);
}

TEST_F(ImageTest, BorderIsAStrokeInsideTheEdge) {
    struct Case {
        ImageShape shape;
        float area;
    };
    // The stroke is 5 wide and lies wholly inside, so the hole is 90 across: 10000 - 8100 = 1900
    // for the rectangle, and 475 * Pi, about 1492, for the circle.
    const Case cases[] = {{ImageShape::Rect, 100 * 100 - 90 * 90},
                          {ImageShape::Circle, Pi * (50 * 50 - 45 * 45)}};
    Image* image = MakeImage();
    // The sprite tells the two batches apart: the fill carries it, while the border has none.
    image->sprite = SpriteFactory::Circle(8, Color::White());
    image->borderColor = Color::Rgb(0x00ff00);
    image->borderWidth = 5;
    for (const Case& c : cases) {
        image->shape = c.shape;
        Draw();
        ASSERT_EQ(renderer_.triangles.size(), 2u);
        EXPECT_EQ(renderer_.triangles[0].sprite, image->sprite.get());
        // The border comes second, so it is painted over the fill.
        const RecordingRenderer::Triangles& border = renderer_.triangles[1];
        EXPECT_EQ(border.sprite, nullptr);
        EXPECT_NEAR(border.Area(), c.area, c.area * 0.01);
        EXPECT_EQ(border.vertices.front().color, Color::Rgb(0x00ff00));
    }
}

TEST_F(ImageTest, SpriteSpansTheRectOrKeepsItsShape) {
    Image* image = MakeImage();
    image->sprite = SpriteFactory::RoundedRect(200, 100, 0, Color::White());
    Draw();
    ASSERT_EQ(renderer_.triangles.size(), 1u);
    // By default the 2:1 sprite is stretched over the square rectangle.
    EXPECT_EQ(renderer_.triangles[0].Bounds(), (Rect{10, 20, 100, 100}));
    image->preserveAspect = true;
    Draw();
    ASSERT_EQ(renderer_.triangles.size(), 1u);
    // Fitting 200 by 100 into 100 by 100 halves it to 100 by 50. The spare height of 50 is split
    // evenly, which moves the top from 20 to 45.
    EXPECT_EQ(renderer_.triangles[0].Bounds(), (Rect{10, 45, 100, 50}));
    for (const Vertex& v : renderer_.triangles[0].vertices) {
        // Texture coordinates run from 0 to 1 over the reduced area, not over the full rectangle,
        // so the whole sprite stays visible.
        const Vec2 expected{(v.position.x - 10) / 100, (v.position.y - 45) / 50};
        EXPECT_NEAR(v.uv.x, expected.x, 1e-5);
        EXPECT_NEAR(v.uv.y, expected.y, 1e-5);
    }
}

TEST_F(ImageTest, DescribesFillAndSprite) {
    Image* image = MakeImage();
    WidgetInfo plain;
    image->Describe(plain);
    EXPECT_EQ(plain.type, "Image");
    // No fill is reported while the method is None, which keeps an unfilled image distinct from
    // one with an amount of 0.
    EXPECT_FALSE(plain.fill.has_value());
    EXPECT_FALSE(plain.sprite.has_value());
    image->fillMethod = FillMethod::Radial360;
    image->fillAmount = 0.3f;
    image->sprite = SpriteFactory::Star(16, Color::White(), 5, "SafeStar");
    WidgetInfo filled;
    image->Describe(filled);
    EXPECT_EQ(filled.fill, 0.3f);
    EXPECT_EQ(filled.sprite, "SafeStar");
}

struct SpriteCase {
    const char* name;
    SpritePtr sprite;
    float area;  // in pixels
    // Pixel coordinates as x and y, counted from the top left, that must have full alpha; those in
    // clear must have none.
    std::vector<std::pair<int, int>> opaque;
    std::vector<std::pair<int, int>> clear;
};

TEST(SpriteFactoryTest, DrawsAntiAliasedShapes) {
    const Color orange = Color::Rgb(0xff8000);
    // The star consists of ten triangles between the centre, a tip and a notch, each of area R * r
    // * sin(36 degrees) / 2. With R 20 and r 7.64 that adds up to about 449 pixels.
    const SpriteCase cases[] = {
        {"Circle", SpriteFactory::Circle(20, orange), Pi * 100, {{10, 10}, {1, 10}}, {{0, 0}, {19, 19}}},
        // A five-pointed star of outer radius 20 and inner radius 0.382 * 20, pointing up.
        {"Star",
         SpriteFactory::Star(40, orange),
         5 * 20 * 20 * 0.382f * std::sin(Pi / 5),
         {{20, 20}, {36, 14}, {20, 4}},
         {{30, 5}, {0, 0}, {20, 39}}},
        {"RoundedRect",
         SpriteFactory::RoundedRect(40, 20, 8, orange),
         800 - (4 - Pi) * 64,
         {{20, 10}, {20, 0}, {0, 10}},
         {{0, 0}, {39, 19}}},
    };
    for (const SpriteCase& c : cases) {
        const Sprite& s = *c.sprite;
        ASSERT_EQ(s.rgba.size(), static_cast<std::size_t>(s.width * s.height * 4)) << c.name;
        const auto alpha = [&](int x, int y) {
            // Pixels are stored row by row with four bytes each, and alpha is the fourth.
            return s.rgba[static_cast<std::size_t>((y * s.width + x) * 4 + 3)];
        };
        float coverage = 0;
        int partial = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                // A pixel cut by the edge counts by its share of alpha, so the sum approximates
                // the area of the shape.
                coverage += static_cast<float>(alpha(x, y)) / 255;
                partial += alpha(x, y) > 0 && alpha(x, y) < 255;
                const std::size_t i = static_cast<std::size_t>((y * s.width + x) * 4);
                // Transparent pixels must hold the plain colour too, here 255, 128, 0. Multiplying
                // it by alpha, or leaving black outside the shape, would fail this.
                ASSERT_EQ(s.rgba[i], 255) << c.name << " keeps straight colour everywhere";
                ASSERT_EQ(s.rgba[i + 1], 128) << c.name;
                ASSERT_EQ(s.rgba[i + 2], 0) << c.name;
            }
        EXPECT_NEAR(coverage, c.area, c.area * 0.03) << c.name;
        EXPECT_GT(partial, 0) << c.name << " has soft edges";
        for (const auto& [x, y] : c.opaque) EXPECT_EQ(alpha(x, y), 255) << c.name << " at " << x << "," << y;
        for (const auto& [x, y] : c.clear) EXPECT_EQ(alpha(x, y), 0) << c.name << " at " << x << "," << y;
    }
    EXPECT_EQ(SpriteFactory::Circle(20, orange)->name, "Circle20");
    // A size of 0 still yields a sprite one pixel wide instead of an empty one.
    EXPECT_EQ(SpriteFactory::Circle(0, orange)->width, 1);
}

// FNV-1a over the straight-alpha bytes.
std::uint64_t PixelHash(const Sprite& sprite) {
    std::uint64_t hash = 1469598103934665603ull;
    // The product wraps modulo 2^64, which is well defined for unsigned integers. Only the bytes
    // are hashed, not width or height, and changing either constant or the order of the two
    // operations would invalidate every stored hash.
    for (const std::uint8_t byte : sprite.rgba) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

TEST(SpriteFactoryTest, KeepsTheSamePixelsWhateverTheSizeOrColour) {
    // The hashes of sprites drawn by measuring the distance at every pixel, the reference the faster
    // generation must match byte for byte.
    const Color blue{0.2f, 0.5f, 0.9f, 0.7f};
    const Color gold{0.95f, 0.76f, 0.19f, 0.33f};
    // The sizes mix odd and even, because an odd size puts the centre in the middle of a pixel and
    // an even one on a boundary between pixels. The last case asks for a radius of 100 on a shape
    // only 51 high, far more than half its height.
    const struct {
        const char* name;
        SpritePtr sprite;
        std::uint64_t hash;
    } cases[] = {
        {"small circle", SpriteFactory::Circle(37, blue), 0xd484cbdabc416b63ull},
        {"circle", SpriteFactory::Circle(300, blue), 0xb47e4cfe1d605fd3ull},
        {"large circle", SpriteFactory::Circle(1000, blue), 0x5ff60c3ef8acae83ull},
        {"five points", SpriteFactory::Star(61, blue, 5), 0x3ebb3e4253dbb29cull},
        {"seven points", SpriteFactory::Star(100, blue, 7), 0x0579b63eaea18537ull},
        {"three points", SpriteFactory::Star(16, gold, 3), 0x6085416c13f3808bull},
        {"rounded rect", SpriteFactory::RoundedRect(197, 116, 20, blue), 0x191bcc2700a34023ull},
        {"half-pixel radius", SpriteFactory::RoundedRect(43, 26, 7.5f, blue), 0xcf9ac33e12260c23ull},
        {"capsule", SpriteFactory::RoundedRect(113, 51, 100, gold), 0xbaba465c5f09b887ull},
    };
    // A failed expectation does not end the loop, so one run names each sprite whose pixels
    // differ.
    for (const auto& c : cases) EXPECT_EQ(PixelHash(*c.sprite), c.hash) << c.name;
}

}  // namespace
