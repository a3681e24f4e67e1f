/*
 * Draws small frames with the headless renderer, saves them as PNG files and checks the pixels
 * that come back. The fixture gives each test its own backend, engine and folder; its Frame method
 * wraps the drawing between BeginFrame and EndFrame and returns the loaded picture, which tests
 * probe at single points or through the bounds of everything drawn. Other tests only compare text
 * measurements. The later ones run engine scenes over several frames, or read the font and texture
 * counters of SdlRenderer, to check that reusing earlier work does not change what is shown.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/Backend.h"
#include "backends/SdlRenderer.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Label.h"

namespace Zorvik::Backends {
namespace {

namespace fs = std::filesystem;
using Engine::Affine2D;
using Engine::Color;
using Engine::Rect;
using Engine::Sprite;
using Engine::TextStyle;
using Engine::Vec2;
using Engine::Vertex;

// Channels are int rather than bytes, so they can be subtracted and compared without wrapping.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The tolerance applies to each channel separately and is inclusive: 138 against 141 passes with
// the default of 3, 142 does not.
bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

// The bounds are inclusive, so a box from 100 to 149 is 50 wide. They start inside out, which lets
// the first pixel replace all four. With nothing found they stay that way, so look at pixels
// before trusting them.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int pixels = 0;
};

// A screenshot read back from its PNG file.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Does no bounds check. At a width of 720, pixel (5, 50) starts at byte (50 * 720 + 5) * 4 =
    // 144020. The alpha byte is left out.
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Bounds of everything that differs from the background colour.
    Box Ink(Rgb background) const {
        Box box;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The wide tolerance of 24 skips the faintest edge pixels of smoothed text, so the
                // bounds can fall slightly inside the true outline.
                if (Near(At(x, y), background, 24)) continue;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y), box.pixels + 1};
            }
        }
        return box;
    }
};

// A file that cannot be loaded gives a picture of zero size, on which Ink finds nothing but At
// must not be called.
Picture LoadPng(const fs::path& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return picture;
    // This format means the bytes red, green, blue, alpha in memory on any byte order, which is
    // what At relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    picture.width = rgba->w;
    picture.height = rgba->h;
    // The pitch may include padding, so only the width * 4 bytes in use are taken from a row.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        picture.rgba.insert(picture.rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

// Corners clockwise from the top-left.
std::array<Vertex, 4> Quad(Rect r, std::array<Color, 4> corners) {
    // Texture coordinates follow the corners from (0, 0) to (1, 1), so a sprite is stretched once
    // over the whole rectangle.
    return {Vertex{{r.x, r.y}, corners[0], {0, 0}}, Vertex{{r.x + r.width, r.y}, corners[1], {1, 0}},
            Vertex{{r.x + r.width, r.y + r.height}, corners[2], {1, 1}},
            Vertex{{r.x, r.y + r.height}, corners[3], {0, 1}}};
}
std::array<Vertex, 4> Quad(Rect r, Color color) { return Quad(r, {color, color, color, color}); }
// Two triangles that share the diagonal from the top-left to the bottom-right corner of a Quad.
constexpr std::array<int, 6> QuadIndices{0, 1, 2, 0, 2, 3};

// The same colour twice, as the pixels read back and as the colour to clear with: 0x14, 0x1e and
// 0x28 are 20, 30 and 40. Change both together.
constexpr Rgb Background{20, 30, 40};
const Color BackgroundColor = Color::Rgb(0x141e28);
const Color Red = Color::Rgb(0xff0000);

class HeadlessRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder named after process and test keeps tests that run at the same time from
        // overwriting each other's pictures.
        dir_ = fs::temp_directory_path() / ("backend_tests_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        backend_ = CreateHeadlessBackend({});
        // The engine is handed a pointer into the backend, so the backend has to outlive it; the
        // order of the fields below sees to that.
        engine_.SetTextMetrics(&backend_->Renderer());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    Engine::IRenderer& R() { return backend_->Renderer(); }

    // Draws one frame on the background colour and returns its screenshot.
    template <class DrawFn>
    Picture Frame(DrawFn draw) {
        R().BeginFrame(BackgroundColor);
        draw(R());
        R().EndFrame();
        // The counter gives every shot of a test its own file, so a later frame does not overwrite
        // an earlier one.
        const fs::path file = dir_ / ("frame" + std::to_string(shots_++) + ".png");
        // A failed save marks the test as failed but does not stop it; the picture returned is
        // then empty.
        EXPECT_TRUE(R().SaveScreenshot(file.string()));
        return LoadPng(file);
    }

    // Belongs between BeginFrame and EndFrame, so it is mostly called from the function given to
    // Frame. Without a sprite the rectangle is plain colour.
    void DrawRect(Rect r, Color color, const Sprite* sprite = nullptr) {
        const auto quad = Quad(r, color);
        R().DrawTriangles(quad, QuadIndices, sprite);
    }

    std::unique_ptr<Backend> backend_;
    Engine::Engine engine_;
    fs::path dir_;
    int shots_ = 0;
};

TEST_F(HeadlessRenderer, FilledRectangleShowsInTheScreenshot) {
    const Picture shot = Frame([&](auto&) { DrawRect({100, 200, 300, 150}, Red); });
    ASSERT_EQ(shot.width, 720);
    ASSERT_EQ(shot.height, 1280);
    // The rectangle covers columns 100 to 399 and rows 200 to 349. These points are two opposite
    // corners and the middle, so an edge that is one pixel short shows up.
    for (const auto& [x, y] : {std::pair{100, 200}, {399, 349}, {250, 275}})
        EXPECT_TRUE(Near(shot.At(x, y), {255, 0, 0})) << x << "," << y << " " << shot.At(x, y);
    // Points one pixel beyond each of the four edges, and two corners of the screen.
    for (const auto& [x, y] : {std::pair{99, 200}, {400, 275}, {250, 199}, {250, 350}, {0, 0}, {719, 1279}})
        EXPECT_TRUE(Near(shot.At(x, y), Background)) << x << "," << y << " " << shot.At(x, y);
}

TEST_F(HeadlessRenderer, VertexColoursBlendAcrossTheTriangles) {
    const Color blue = Color::Rgb(0x0000ff);
    const Picture shot = Frame([&](auto& r) {
        // The corners go clockwise, so both left ones are red and both right ones blue. The blend
        // runs only sideways, and halfway across it is about (128, 0, 128).
        const auto quad = Quad({0, 0, 400, 100}, {Red, blue, blue, Red});
        r.DrawTriangles(quad, QuadIndices, nullptr);
        // Half white over the background gives the mean of the two: (20 + 255) / 2 = 137.5, and
        // likewise 142.5 and 147.5, hence the expected (138, 143, 148).
        DrawRect({0, 200, 100, 100}, Color{1, 1, 1, 0.5f});
    });
    const Rgb left = shot.At(5, 50), middle = shot.At(200, 50), right = shot.At(394, 50);
    EXPECT_GT(left.r, 240) << left;
    EXPECT_GT(right.b, 240) << right;
    EXPECT_TRUE(Near(middle, {128, 0, 128}, 12)) << middle;
    EXPECT_TRUE(Near(shot.At(50, 250), {138, 143, 148}, 4)) << "half-transparent white over the background";
}

TEST_F(HeadlessRenderer, IndicesOutsideTheVerticesDrawNothing) {
    const Picture shot = Frame([&](auto& r) {
        const auto quad = Quad({0, 0, 100, 100}, Red);
        // Index 7 is past the four vertices. The two valid indices beside it must not leave a
        // partial triangle behind.
        const std::array<int, 3> bad{0, 1, 7};
        r.DrawTriangles(quad, bad, nullptr);
    });
    EXPECT_EQ(shot.Ink(Background).pixels, 0);
}

// One sequence of clips and the area that should remain visible; a visible width of 0 stands for
// nothing at all.
struct ClipCase {
    const char* name;
    std::vector<Rect> clips;
    int popAfter;  // clips popped before drawing
    Rect visible;  // empty: nothing drawn
};

// GoogleTest calls this to print the parameter, so failures show the case's name.
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

class ClipStack : public HeadlessRenderer, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipStack, ConfinesDrawingToTheIntersection) {
    const ClipCase& c = GetParam();
    const Picture shot = Frame([&](auto& r) {
        for (const Rect& clip : c.clips) r.PushClip(clip);
        // Pops come after all the pushes, so they remove the clips pushed last.
        for (int i = 0; i < c.popAfter; ++i) r.PopClip();
        DrawRect({0, 0, 720, 1280}, Red);
        // Text is drawn as well as a mesh. In the cases with a small clip it lies wholly outside,
        // so text that ignored the clip would enlarge the ink bounds and fail the test.
        r.DrawText("Ludo", TextStyle{}, Affine2D::Translate({10, 600}));
    });
    const Box ink = shot.Ink(Background);
    if (c.visible.width == 0) {
        EXPECT_EQ(ink.pixels, 0);
        return;
    }
    // Ink bounds are inclusive, hence the - 1: a visible area at x 150 with width 50 ends at
    // column 199.
    EXPECT_EQ(ink.left, c.visible.x);
    EXPECT_EQ(ink.top, c.visible.y);
    EXPECT_EQ(ink.right, c.visible.x + c.visible.width - 1);
    EXPECT_EQ(ink.bottom, c.visible.y + c.visible.height - 1);
}

// In NestedIntersect, columns 0 to 199 and 150 to 349 share 150 to 199, a width of 50. In
// PopRestoresOuter the two clips do not overlap, so the outer one must come back whole and not as
// the empty intersection. ExtraPopIsHarmless pops twice with nothing pushed.
INSTANTIATE_TEST_SUITE_P(
    Clips, ClipStack,
    ::testing::Values(
        ClipCase{"Single", {{100, 120, 50, 60}}, 0, {100, 120, 50, 60}},
        ClipCase{"NestedIntersect", {{0, 0, 200, 200}, {150, 100, 200, 200}}, 0, {150, 100, 50, 100}},
        ClipCase{"Disjoint", {{0, 0, 100, 100}, {300, 300, 10, 10}}, 0, {}},
        ClipCase{"PopRestoresOuter", {{10, 20, 30, 40}, {0, 0, 5, 5}}, 1, {10, 20, 30, 40}},
        ClipCase{"PopAllUnclips", {{10, 20, 30, 40}}, 1, {0, 0, 720, 1280}},
        ClipCase{"ExtraPopIsHarmless", {}, 2, {0, 0, 720, 1280}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessRenderer, ClipDoesNotLeakIntoTheNextFrame) {
    // This frame ends with its clip still pushed. If the clip lasted, the rectangle at (100, 100)
    // in the next frame would be cut away entirely.
    Frame([&](auto& r) { r.PushClip({0, 0, 10, 10}); });
    const Picture shot = Frame([&](auto&) { DrawRect({100, 100, 50, 50}, Red); });
    EXPECT_TRUE(Near(shot.At(120, 120), {255, 0, 0}));
}

std::shared_ptr<Sprite> Checker() {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "checker";
    sprite->width = 2;
    sprite->height = 2;
    // Red and green in the top row, blue and a fully transparent white below. Every texel differs,
    // so a flipped or shifted sprite would be noticed.
    sprite->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    return sprite;
}

TEST_F(HeadlessRenderer, SpriteDrawsItsPixelsTintedByTheVertexColour) {
    const auto sprite = Checker();
    const Picture shot = Frame([&](auto&) {
        DrawRect({0, 0, 200, 200}, Color::White(), sprite.get());
        // At half alpha the red texel mixes evenly with the background: (20 + 255) / 2, 30 / 2 and
        // 40 / 2 give about (138, 15, 20).
        DrawRect({300, 0, 200, 200}, Color{1, 1, 1, 0.5f}, sprite.get());
    });
    // The sprite's 2 texels span 200 pixels, so 50 and 150 are texel centres, where smoothing
    // between texels has no effect.
    EXPECT_TRUE(Near(shot.At(50, 50), {255, 0, 0})) << shot.At(50, 50);
    EXPECT_TRUE(Near(shot.At(150, 50), {0, 255, 0})) << shot.At(150, 50);
    EXPECT_TRUE(Near(shot.At(50, 150), {0, 0, 255})) << shot.At(50, 150);
    EXPECT_TRUE(Near(shot.At(150, 150), Background)) << "a transparent pixel shows what is behind";
    EXPECT_TRUE(Near(shot.At(350, 50), {138, 15, 20}, 4)) << shot.At(350, 50);
}

TEST_F(HeadlessRenderer, ChangedSpriteAtTheSameAddressIsUploadedAgain) {
    auto sprite = Checker();
    Frame([&](auto&) { DrawRect({0, 0, 200, 200}, Color::White(), sprite.get()); });
    // Only the pixels change; the object, its address, name and size stay the same. A texture
    // looked up by those alone would still show red at (50, 50).
    sprite->rgba = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    const Picture shot = Frame([&](auto&) { DrawRect({0, 0, 200, 200}, Color::White(), sprite.get()); });
    EXPECT_TRUE(Near(shot.At(50, 50), {0, 0, 255})) << shot.At(50, 50);
}

TEST_F(HeadlessRenderer, BrokenSpriteDrawsNothing) {
    // A 4 by 4 sprite needs 64 bytes but this one holds 8, so uploading it by its stated size
    // would read past the end.
    Sprite broken{"broken", 4, 4, std::vector<std::uint8_t>(8, 255)};
    const Picture shot = Frame([&](auto&) { DrawRect({0, 0, 100, 100}, Color::White(), &broken); });
    EXPECT_EQ(shot.Ink(Background).pixels, 0);
}

struct TextCase {
    const char* name;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class TextDrawing : public HeadlessRenderer, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextDrawing, InkStaysInsideTheMeasuredBox) {
    // The outline width is 0, so the ink comes from the letters alone and can be held against the
    // measured width.
    const TextStyle style{48, false, Color::White(), Color::Black(), 0};
    const std::string text = GetParam().text;
    const float width = R().Width(text, style.size, style.bold);
    const float height = R().LineHeight(style.size, style.bold);
    // Guards the comparisons below: with a width near zero, the limits on the right edge would say
    // little.
    ASSERT_GT(width, 48);
    const Picture shot = Frame([&](auto& r) { r.DrawText(text, style, Affine2D::Translate({100, 300})); });
    const Box ink = shot.Ink(Background);
    EXPECT_GT(ink.pixels, 200);
    EXPECT_GE(ink.left, 98);
    EXPECT_LE(ink.left, 110);
    EXPECT_GE(ink.top, 300);
    // The right edge is held from both sides: at most 2 pixels beyond the measured width and at
    // most 12 short of it. A width measured too small or too large fails.
    EXPECT_LE(ink.right, 100 + width + 2);
    EXPECT_GE(ink.right, 100 + width - 12);
    EXPECT_LE(ink.bottom, 300 + height);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextDrawing,
                         ::testing::Values(TextCase{"Latin", "Ludo"}, TextCase{"Hindi", "लूडो खेलें"},
                                           TextCase{"Mixed", "Play खेलें ₹10"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes a plain function pointer, so the predicates passed in must be lambdas without captures.
int CountPixels(const Picture& shot, bool (*match)(Rgb)) {
    int count = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) count += match(shot.At(x, y));
    return count;
}

TEST_F(HeadlessRenderer, OutlineSurroundsTheTextFromBehind) {
    // The blue outline colour is set here too, but with a width of 0. The second style differs
    // only in that width, so any change in the picture comes from the outline.
    const TextStyle plain{64, true, Red, Color::Rgb(0x0000ff), 0};
    TextStyle outlined = plain;
    outlined.outlineWidth = 4;
    const Picture a = Frame([&](auto& r) { r.DrawText("Ludo", plain, Affine2D::Translate({100, 100})); });
    const Picture b = Frame([&](auto& r) { r.DrawText("Ludo", outlined, Affine2D::Translate({100, 100})); });
    const Box inner = a.Ink(Background), outer = b.Ink(Background);
    // An outline of 4 should push all four sides out by 4; one pixel of slack allows for smoothed
    // edges.
    EXPECT_NEAR(outer.left, inner.left - 4, 1);
    EXPECT_NEAR(outer.right, inner.right + 4, 1);
    EXPECT_NEAR(outer.top, inner.top - 4, 1);
    EXPECT_NEAR(outer.bottom, inner.bottom + 4, 1);
    const auto red = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    const auto blue = [](Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; };
    EXPECT_GT(CountPixels(b, blue), 500);
    // Some red is lost where the smoothed edges of the letters now mix with blue. Of 1000 red
    // pixels at least 950 must remain.
    EXPECT_GE(CountPixels(b, red), CountPixels(a, red) * 95 / 100)
        << "the outline must not cover the letters";
}

TEST_F(HeadlessRenderer, TransformScalesAndRotatesTextAboutItsOrigin) {
    const TextStyle style{40, false, Color::White(), Color::Black(), 0};
    const float width = R().Width("Ludo", 40, false);
    const float height = R().LineHeight(40, false);
    const Vec2 origin{300, 300};

    // The text is scaled first and moved afterwards, so its start stays at the origin (300, 300)
    // instead of being scaled away to (600, 600).
    const Box scaled = Frame([&](auto& r) {
                           r.DrawText("Ludo", style, Affine2D::Translate(origin) * Affine2D::Scale({2, 2}));
                       }).Ink(Background);
    // The ink is a little narrower than the measured width, and scaling doubles that gap too,
    // hence the slack of 16.
    EXPECT_NEAR(scaled.right - scaled.left, 2 * width, 16);
    EXPECT_GE(scaled.left, origin.x - 2);

    // Turned a quarter clockwise the line runs down from the origin and its top faces right.
    const Box turned = Frame([&](auto& r) {
                           r.DrawText("Ludo", style, Affine2D::Translate(origin) * Affine2D::Rotate(90));
                       }).Ink(Background);
    // A quarter turn maps the measured box to rows 300 to 300 + width and columns 300 - height to
    // 300. The checks hold the ink to that box with 2 pixels of slack.
    EXPECT_GE(turned.top, origin.y - 2);
    EXPECT_LE(turned.bottom, origin.y + width + 2);
    EXPECT_GT(turned.bottom - turned.top, width - 12);
    EXPECT_LE(turned.right, origin.x + 2);
    EXPECT_GE(turned.left, origin.x - height - 2);
}

TEST_F(HeadlessRenderer, ShapingJoinsDevanagariConjuncts) {
    // Every code point in these words takes three bytes in UTF-8, so steps of 3 cut between
    // characters. The first word has 9 bytes and is measured as three pieces.
    for (const std::string word : {"क्ष", "स्त्री", "द्ध"}) {
        float separately = 0;
        for (std::size_t i = 0; i < word.size(); i += 3)
            separately += R().Width(word.substr(i, 3), 40, false);
        const float shaped = R().Width(word, 40, false);
        EXPECT_GT(shaped, 0) << word;
        // Joined letters take less room than the same characters measured alone. Equal widths
        // would mean that no shaping took place.
        EXPECT_LT(shaped, separately) << word;
    }
}

struct WidthSumCase {
    const char* whole;
    const char* left;
    const char* right;
};

TEST_F(HeadlessRenderer, WidthOfAJoinedRunIsTheSumOfItsParts) {
    // The last pair splits where the script changes and leaves the space with the left part, so a
    // trailing space has to count towards the width.
    for (const WidthSumCase& c : {WidthSumCase{"ab", "a", "b"}, WidthSumCase{"Ludo", "Lu", "do"},
                                  WidthSumCase{"Play खेलें", "Play ", "खेलें"}}) {
        for (const bool bold : {false, true}) {
            const float whole = R().Width(c.whole, 32, bold);
            EXPECT_NEAR(whole, R().Width(c.left, 32, bold) + R().Width(c.right, 32, bold), 1.0f) << c.whole;
        }
    }
}

TEST_F(HeadlessRenderer, MetricsFollowSizeAndWeight) {
    EXPECT_EQ(R().Width("", 32, false), 0);
    // Doubling the size should double the width; 3 pixels are left for rounding.
    EXPECT_NEAR(R().Width("Ludo", 64, false), 2 * R().Width("Ludo", 32, false), 3);
    EXPECT_GT(R().Width("Ludo", 32, true), R().Width("Ludo", 32, false));
    // A fractional size must measure wider than the whole size below it, so 32.5 may not simply be
    // cut down to 32.
    const float between = R().Width("Ludo wins", 32.5f, false);
    EXPECT_GT(between, R().Width("Ludo wins", 32, false));
    EXPECT_LT(between, R().Width("Ludo wins", 33, false) + 1);
    EXPECT_GE(R().LineHeight(32, false), 32);
    EXPECT_LT(R().LineHeight(32, false), 64);
    // Both numbers come from the same renderer, which SetUp gave to the engine, so they must match
    // exactly.
    EXPECT_EQ(engine_.TextMetrics().Width("Ludo", 32, false), R().Width("Ludo", 32, false));
}

TEST_F(HeadlessRenderer, MissingFontFolderFallsBackToSystemFonts) {
    BackendOptions options;
    // This folder is never created. The width must still agree with the fixture's backend to 0.01
    // pixel, which leaves no room for a font with other widths.
    options.fontDir = dir_ / "no-fonts-here";
    const auto backend = CreateHeadlessBackend(options);
    EXPECT_NEAR(backend->Renderer().Width("Ludo", 32, false), R().Width("Ludo", 32, false), 0.01f);
}

TEST_F(HeadlessRenderer, ScreenshotToAnUnwritablePathFails) {
    // A frame is finished first, so that the failures below come from the paths and not from
    // having no picture.
    Frame([&](auto&) {});
    // Three ways to fail: a folder that does not exist, a path that is itself a folder, and an
    // empty name.
    EXPECT_FALSE(R().SaveScreenshot((dir_ / "missing" / "shot.png").string()));
    EXPECT_FALSE(R().SaveScreenshot(dir_.string()));
    EXPECT_FALSE(R().SaveScreenshot(""));
}

TEST_F(HeadlessRenderer, EngineFrameDrawsTheSceneIntoTheScreenshot) {
    engine_.Scenes().RegisterScene("Board", [](Engine::Scene& scene) {
        Engine::GameObject* root = scene.CreateRoot("Tile");
        root->Rect().Center({200, 100});
        root->AddComponent<Engine::Image>()->color = Red;
    });
    engine_.Scenes().LoadScene("Board");
    engine_.Frame(1.0 / 60, &R());
    const fs::path file = dir_ / "scene.png";
    ASSERT_TRUE(R().SaveScreenshot(file.string()));
    const Picture shot = LoadPng(file);
    // The 200 by 100 tile is centred on the screen and covers columns 260 to 459 and rows 590 to
    // 689. The two black samples lie 5 pixels beyond its left and top edges.
    EXPECT_TRUE(Near(shot.At(360, 640), {255, 0, 0})) << shot.At(360, 640);
    EXPECT_TRUE(Near(shot.At(255, 640), {0, 0, 0})) << shot.At(255, 640);
    EXPECT_TRUE(Near(shot.At(360, 585), {0, 0, 0})) << shot.At(360, 585);
}

// A still back with a tile moving over it: the frames after the first keep the back and put it back,
// and what the screenshot shows must be the scene as it is, without trails, after the back changes
// too, and after frames that were not drawn.
TEST_F(HeadlessRenderer, FramesOverAKeptBackShowTheSceneAsItIs) {
    Engine::Image* back = nullptr;
    Engine::GameObject* tile = nullptr;
    engine_.Scenes().RegisterScene("Board", [&](Engine::Scene& scene) {
        Engine::GameObject* root = scene.CreateRoot("Back");
        root->Rect().Stretch();
        back = root->AddComponent<Engine::Image>();
        back->color = Red;
        tile = Engine::GameObject::Create("Tile", root);
        tile->Rect().Anchor({0, 0}, {100, 100}, {0, 0});
        tile->AddComponent<Engine::Image>()->color = Color::Rgb(0x0000ff);
    });
    // The code below uses back and tile at once, so it relies on the scene function having run by
    // the time this returns.
    engine_.Scenes().LoadScene("Board");
    // Casting to a reference throws if the backend's renderer is of another type, so the test
    // fails here and not on a null pointer.
    auto& renderer = dynamic_cast<SdlRenderer&>(R());
    const auto shot = [&] {
        const fs::path file = dir_ / ("scene" + std::to_string(shots_++) + ".png");
        EXPECT_TRUE(R().SaveScreenshot(file.string()));
        return LoadPng(file);
    };
    // The tile stands at columns 100, 200, 300 and finally 400, so 450 is its centre at the end,
    // while 150, 250 and 350 are the centres of places it has left.
    for (int step = 1; step <= 4; ++step) {
        tile->Rect().anchoredPosition = {100.0f * static_cast<float>(step), 0};
        engine_.Frame(1.0 / 60, &R());
    }
    Picture picture = shot();
    EXPECT_TRUE(Near(picture.At(450, 50), {0, 0, 255})) << "the tile where it is now";
    for (const int x : {50, 150, 250, 350})
        EXPECT_TRUE(Near(picture.At(x, 50), {255, 0, 0})) << "no trail at " << x << " " << picture.At(x, 50);
    back->color = Color::Rgb(0x00ff00);
    tile->Rect().anchoredPosition = {0, 0};
    engine_.Frame(1.0 / 60, &R());
    // Taking the finished frame also uses it up. Without this call, the check after the three idle
    // frames would still report the frame drawn just above.
    ASSERT_TRUE(renderer.TakeFinishedFrame());
    for (int i = 0; i < 3; ++i) engine_.Frame(1.0 / 60, &R());
    EXPECT_FALSE(renderer.TakeFinishedFrame()) << "frames without a change are not drawn";
    picture = shot();
    EXPECT_TRUE(Near(picture.At(50, 50), {0, 0, 255})) << picture.At(50, 50);
    // The first point was under the tile before it moved away and the second under the old red
    // back; both must now show the new green.
    for (const auto& [x, y] : {std::pair{450, 50}, {360, 640}})
        EXPECT_TRUE(Near(picture.At(x, y), {0, 255, 0})) << "the new back at " << x << "," << y;
}

// Passes every call on to the real renderer and keeps where the triangles of the frame went.
class DrawnAreas final : public Engine::IRenderer {
public:
    explicit DrawnAreas(Engine::IRenderer& real) : real_(real) {}
    // Boxes of the meshes drawn since the last BeginFrame or ResumeLastFrame, in the order they
    // were drawn and before any clipping.
    std::vector<Rect> areas;

    void BeginFrame(Color clear) override {
        areas.clear();
        real_.BeginFrame(clear);
    }
    // A frame continued over the last one starts here and not with BeginFrame, so the list has to
    // be emptied here as well.
    bool ResumeLastFrame() override {
        areas.clear();
        return real_.ResumeLastFrame();
    }
    void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                       const Sprite* sprite) override {
        // Needs at least one vertex, since front() on an empty span is undefined. Points (10, 20),
        // (40, 20) and (40, 60) give a box at (10, 20), 30 wide and 40 high.
        Vec2 low = vertices.front().position, high = low;
        for (const Vertex& v : vertices) {
            low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
            high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
        }
        areas.push_back({low.x, low.y, high.x - low.x, high.y - low.y});
        real_.DrawTriangles(vertices, indices, sprite);
    }
    void DrawText(std::string_view utf8, const TextStyle& style, const Affine2D& transform) override {
        real_.DrawText(utf8, style, transform);
    }
    void PushClip(const Rect& screenRect) override { real_.PushClip(screenRect); }
    void PopClip() override { real_.PopClip(); }
    void EndFrame() override { real_.EndFrame(); }
    // The interface has defaults for this call, RestorePicture and ResumeLastFrame, as
    // GeometryRenderer above does without them. Dropping one here would still compile, but the
    // real renderer would no longer receive it.
    bool KeepPicture() override { return real_.KeepPicture(); }
    bool RestorePicture() override { return real_.RestorePicture(); }
    bool SaveScreenshot(const std::string& path) override { return real_.SaveScreenshot(path); }
    float Width(std::string_view utf8, float size, bool bold) const override {
        return real_.Width(utf8, size, bold);
    }
    float LineHeight(float size, bool bold) const override { return real_.LineHeight(size, bold); }

private:
    Engine::IRenderer& real_;
};

// A list of tiles inside a clip, one with a countdown: a frame in which one tile and the countdown
// change draws again only around them, and shows what drawing the whole scene shows.
TEST_F(HeadlessRenderer, AFrameWithAFewChangesDrawsOnlyAroundThemAndShowsTheWholeScene) {
    std::vector<Engine::Image*> tiles;
    Engine::Label* countdown = nullptr;
    engine_.Scenes().RegisterScene("Lobby", [&](Engine::Scene& scene) {
        Engine::GameObject* root = scene.CreateRoot("Back");
        root->Rect().Stretch();
        root->AddComponent<Engine::Image>()->color = Color::Rgb(0x202060);
        Engine::GameObject* list = Engine::GameObject::Create("List", root);
        list->Rect().Stretch(0, 200, 0, 200);
        list->AddComponent<Engine::RectMask>();
        for (int i = 0; i < 6; ++i) {
            Engine::GameObject* tile = Engine::GameObject::Create("Tile" + std::to_string(i), list);
            const int row = i / 2;
            const int column = i % 2;
            // Columns start at 50 and 400, rows at 20, 220 and 420 inside a list that begins 200
            // below the top. Tile 3 therefore covers columns 400 to 699 and rows 420 to 569, which
            // contains the point sampled at the end.
            tile->Rect().Anchor(
                {0, 0}, {300, 150},
                {50.0f + 350.0f * static_cast<float>(column), 20.0f + 200.0f * static_cast<float>(row)});
            tiles.push_back(tile->AddComponent<Engine::Image>());
            tiles.back()->color = Color::Rgb(0xffffff);
        }
        Engine::GameObject* clock = Engine::GameObject::Create("Countdown", tiles[0]->gameObject());
        clock->Rect().Stretch();
        countdown = clock->AddComponent<Engine::Label>();
        countdown->color = Color::Rgb(0x000000);
        countdown->SetText("00:56");
    });
    engine_.Scenes().LoadScene("Lobby");
    DrawnAreas renderer(R());
    const auto shot = [&] {
        const fs::path file = dir_ / ("scene" + std::to_string(shots_++) + ".png");
        EXPECT_TRUE(R().SaveScreenshot(file.string()));
        return LoadPng(file);
    };
    // Two frames without a change come first, so the third has a finished picture to build on and
    // only its own changes to draw.
    engine_.Frame(1.0 / 60, &renderer);
    engine_.Frame(1.0 / 60, &renderer);
    tiles[3]->color = Color::Rgb(0xff8000);
    countdown->SetText("00:55");
    engine_.Frame(1.0 / 60, &renderer);
    const Picture changed = shot();
    // Tiles 4 and 5 form the bottom row, clear of the recoloured tile 3 and of tile 0 with the
    // countdown. This loop must run before the full Render below, which fills the list of areas
    // anew.
    for (const int far : {4, 5}) {
        const Rect tile = tiles[static_cast<std::size_t>(far)]->gameObject()->ScreenRect();
        for (const Rect& drawn : renderer.areas)
            EXPECT_FALSE(drawn == tile) << "tile " << far << " was drawn again";
    }
    engine_.Render(renderer);
    const Picture whole = shot();
    ASSERT_EQ(changed.rgba.size(), whole.rgba.size());
    std::size_t differing = 0;
    // Compares every byte, alpha included, without tolerance: drawing around the changes must give
    // exactly the picture of a full drawing.
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) differing += changed.rgba[i] != whole.rgba[i];
    EXPECT_EQ(differing, 0u) << "the frame drawn around the changes shows what the whole scene shows";
    EXPECT_TRUE(Near(changed.At(600, 500), {255, 128, 0})) << changed.At(600, 500);
}

// Every opened size keeps its own copy of the font's tables, so a font file is opened once.
TEST_F(HeadlessRenderer, TextOfManySizesKeepsOneFontPerFile) {
    Frame([&](auto& r) {
        // Thirteen sizes in two weights make 26 combinations, each with Latin and Devanagari
        // letters, yet at most four fonts may be open afterwards.
        for (int size = 12; size <= 60; size += 4)
            for (const bool bold : {false, true})
                r.DrawText("Ludo लूडो", TextStyle{static_cast<float>(size), bold, Color::White(), Red, 2},
                           Affine2D::Translate({10, static_cast<float>(size) * 10}));
    });
    EXPECT_LE(dynamic_cast<SdlRenderer&>(R()).OpenFonts(), std::size_t{4});
    // From 12 to 60 the width should grow about fivefold. Asking for more than four times shows
    // that a shared font still follows the requested size.
    EXPECT_GT(dynamic_cast<SdlRenderer&>(R()).Width("Ludo", 60, false),
              dynamic_cast<SdlRenderer&>(R()).Width("Ludo", 12, false) * 4);
}

// A screen needs under a megabyte of pictures and texts; many more than that drawn must not all stay.
TEST_F(HeadlessRenderer, TexturesStayWithinAFewScreensWorth) {
    // 512 * 512 pixels of 4 bytes are exactly 1048576 bytes, so the 24 sprites together are four
    // times the 6 megabytes allowed below.
    constexpr int Side = 512;
    constexpr std::size_t count = 24;  // a megabyte each
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (std::size_t i = 0; i < count; ++i)
        sprites.push_back(std::make_shared<Sprite>(
            Sprite{"big" + std::to_string(i), Side, Side,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(Side) * Side * 4, 255)}));
    const TextStyle style{96, false, Color::White(), Color::Black(), 0};
    const Picture shot = Frame([&](auto& r) {
        // Seven columns are reused in turn, so the sampled point (50, 50) is covered by sprites 0,
        // 7, 14 and 21, the last of them drawn long after the limit was passed.
        for (std::size_t i = 0; i < count; ++i)
            DrawRect({static_cast<float>(i % 7) * 100, 0, 100, 100}, Red, sprites[i].get());
        // About a tenth of a megabyte each.
        for (int i = 0; i < 100; ++i)
            r.DrawText("Entry fee " + std::to_string(i), style, Affine2D::Translate({0, 1200}));
    });
    EXPECT_LE(dynamic_cast<SdlRenderer&>(R()).TextureBytes(), std::size_t{6} << 20);
    EXPECT_TRUE(Near(shot.At(50, 50), {255, 0, 0}))
        << "sprites still draw past the bound " << shot.At(50, 50);
}

// The textures of a screen no longer shown go with the first whole frame without them; a frame drawn
// over the last one still shows them, so it keeps them.
TEST_F(HeadlessRenderer, TexturesOfAScreenNoLongerDrawnGoWithTheNextWholeFrame) {
    constexpr int Side = 512;
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < 3; ++i)
        sprites.push_back(std::make_shared<Sprite>(
            Sprite{"big" + std::to_string(i), Side, Side,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(Side) * Side * 4, 255)}));
    const Sprite small{"small", 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)};
    const TextStyle style{40, false, Color::White(), Color::Black(), 0};
    auto& renderer = dynamic_cast<SdlRenderer&>(R());
    // Used for two separate frames, so the second drawing asks for exactly the same sprites and
    // texts as the first.
    const auto lobby = [&](auto& r) {
        for (std::size_t i = 0; i < sprites.size(); ++i)
            DrawRect({static_cast<float>(i) * 200, 0, 100, 100}, Red, sprites[i].get());
        for (int i = 0; i < 20; ++i)
            r.DrawText("Entry fee " + std::to_string(i), style,
                       Affine2D::Translate({0, 300 + static_cast<float>(i) * 40}));
    };
    Frame(lobby);
    const std::size_t lobbyBytes = renderer.TextureBytes();
    // The three sprites alone take 3 megabytes. This makes sure that there is something to release
    // later.
    ASSERT_GE(lobbyBytes, std::size_t{3} << 20);

    // Takes the place of BeginFrame: drawing goes on over the finished picture, and EndFrame is
    // still needed.
    ASSERT_TRUE(R().ResumeLastFrame());
    DrawRect({600, 0, 50, 50}, Red, &small);
    R().EndFrame();
    EXPECT_GE(renderer.TextureBytes(), lobbyBytes) << "a frame over the last one keeps what that shows";

    Frame([&](auto& r) {
        DrawRect({0, 0, 50, 50}, Red, &small);
        r.DrawText("Your turn", style, Affine2D::Translate({0, 300}));
    });
    // The small sprite takes 8 * 8 * 4 = 256 bytes, which leaves nearly all of the 64 kilobytes to
    // the one line of text. A single lobby sprite still held would exceed the limit 16 times over.
    EXPECT_LE(renderer.TextureBytes(), std::size_t{64} << 10) << "only the match's textures stay";

    // The sprites themselves are still alive here; only their textures were dropped, so they must
    // be uploaded again. Column 450 lies on the third one, which covers 400 to 499.
    const Picture again = Frame(lobby);
    EXPECT_TRUE(Near(again.At(450, 50), {255, 0, 0})) << "the lobby draws again " << again.At(450, 50);
}

}  // namespace
}  // namespace Zorvik::Backends
