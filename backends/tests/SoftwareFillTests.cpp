/*
 * Draws the same random meshes and sprites with SoftwareFill and with SDL's software renderer and
 * compares the two canvases pixel by pixel. Generator makes a mesh from a seeded random engine,
 * Comparison draws it both ways, and Outcome carries the result to the parameterised test, which
 * runs once for each family of meshes. SoftwareFill may decline a job by returning false, which
 * leaves it to SDL; such a job is not compared, so the random tests also demand that enough jobs
 * were accepted. Tests with fixed input cover bad indices, declined meshes, the merging of rows
 * and clearing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "backends/SoftwareFill.h"
#include "engine/Shapes.h"
#include "engine/Sprite.h"

namespace Zorvik::Backends {
namespace {

using Engine::Affine2D;
using Engine::Color;
using Engine::ImageShape;
using Engine::Mesh;
using Engine::Rect;
using Engine::ShapeFill;
using Engine::Vec2;
using Engine::Vertex;

constexpr int Size = 64;
constexpr SDL_Color Background{20, 30, 40, 255};

// A software renderer drawing into a surface of its own, as the headless backend does.
class Canvas {
public:
    // The initialisers rely on surface_ being declared before renderer_, because the renderer is
    // made from the surface.
    Canvas()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
    // The renderer draws into the surface without owning it, so it goes first and the surface is
    // freed after it.
    ~Canvas() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // A copy would destroy the same renderer and surface a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* Renderer() { return renderer_; }
    SDL_Surface& Surface() { return *surface_; }

    // Canvases are reused from one comparison to the next, so this also drops the clip rectangle
    // the last one set.
    void Clear() {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Background.r, Background.g, Background.b, Background.a);
        SDL_RenderClear(renderer_);
        // Geometry without a texture is drawn with the renderer's draw blend mode, so blending has
        // to be on again for the reference picture.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    std::uint32_t Pixel(int x, int y) {
        // SDL may hold draw calls back in a queue, and the flush brings them into the surface
        // before it is read directly.
        SDL_RenderFlush(renderer_);
        // The pitch is in bytes and the pixels are 32 bits wide, hence the division by 4.
        return static_cast<const std::uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

// Expects channels from 0 to 1, as anything outside would wrap in the cast. It rounds to the
// nearest step: 0.2 becomes 51 and 0.5, at 127.5, becomes 128.
SDL_Color ToSdl(Color c) {
    const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Channels of the two pixels differ by at most this; a pixel covered once too often or too
// rarely differs far more, with the colours used here.
constexpr int BlendTolerance = 2;

// Takes the largest difference among blue, green and red, at bits 0, 8 and 16; alpha in the top
// byte is not compared. For 0x102030 and 0x122031 the result is 2.
int Difference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (const int shift : {0, 8, 16})
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return worst;
}

// When built is false the mesh was declined and nothing was compared, so the zero in wrongPixels
// says nothing then.
struct Outcome {
    bool built = false;
    int wrongPixels = 0;
    std::string firstWrong;
};

// Draws meshes with SDL_RenderGeometry on one canvas and with SoftwareFill on the other.
class Comparison {
public:
    // Meshes of one colour are filled, others shaded.
    Outcome Compare(const Mesh& mesh, const SDL_Rect& clip, bool shaded) {
        reference_.Clear();
        fast_.Clear();
        vertices_.clear();
        // Both ways get their colours through ToSdl, so rounding to 8 bits cannot make them
        // differ.
        for (const Vertex& v : mesh.vertices)
            vertices_.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
        Outcome outcome;
        // Shade takes the vertices with their colours and draws at once. The other way has two
        // steps: Build works out the covered rectangles, then Paint lays a single colour over
        // them, that of the first vertex, so the mesh may not be empty.
        if (shaded) {
            outcome.built = SoftwareFill::Shade(fast_.Surface(), vertices_, mesh.indices, clip);
        } else {
            outcome.built = fill_.Build(mesh.vertices, mesh.indices, clip);
            if (outcome.built) {
                EXPECT_TRUE(fill_.Paint(fast_.Surface(), ToSdl(mesh.vertices.front().color)));
            }
        }
        if (!outcome.built) return outcome;
        // SDL gets the clip through the renderer, while SoftwareFill was handed the same rectangle
        // as an argument. The null texture makes SDL use the vertex colours alone.
        SDL_RenderSetClipRect(reference_.Renderer(), &clip);
        SDL_RenderGeometry(reference_.Renderer(), nullptr, vertices_.data(),
                           static_cast<int>(vertices_.size()), mesh.indices.data(),
                           static_cast<int>(mesh.indices.size()));
        // Goes over the whole canvas and not just the clip, so a pixel painted outside the clip
        // counts as wrong too.
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                if (Difference(reference_.Pixel(x, y), fast_.Pixel(x, y)) <= BlendTolerance) continue;
                // The old value is tested, so only the first wrong pixel, in rows from the top, is
                // kept for the message.
                if (outcome.wrongPixels++ == 0)
                    outcome.firstWrong = std::to_string(x) + "," + std::to_string(y);
            }
        }
        return outcome;
    }

private:
    Canvas reference_;
    Canvas fast_;
    SoftwareFill fill_;
    std::vector<SDL_Vertex> vertices_;
};

// All values come from one random engine in the order of the calls, so one more draw anywhere
// changes each mesh made after it.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    // Gives 0 to n - 1, so n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Coin() { return Below(2) == 0; }

    // Few distinct coordinates, so that corners line up as those of rectangles do.
    Vec2 GridPoint() {
        // With five steps on each axis there are 25 places, all of them inside the canvas, and two
        // corners of a mesh can fall on the same one.
        constexpr std::array<float, 5> steps{3.7f, 11.3f, 20.2f, 31.5f, 44.9f};
        return {steps[static_cast<std::size_t>(Below(5))], steps[static_cast<std::size_t>(Below(5))] + 4};
    }
    // Reaches 4 pixels past each side of the canvas, so some triangles have to be cut at its
    // edges.
    Vec2 FreePoint() { return {Uniform(-4, Size + 4), Uniform(-4, Size + 4)}; }
    Color AnyColor() { return Coin() ? Color{0.8f, 0.5f, 0.2f, 1} : Color{0.8f, 0.5f, 0.2f, 0.4f}; }
    // Half the time the whole canvas, otherwise a part of it that is never empty and never reaches
    // outside: with x = 31 the width is 1 to 33, so the right edge is at most 64.
    SDL_Rect AnyClip() {
        if (Coin()) return {0, 0, Size, Size};
        const int x = Below(Size / 2);
        const int y = Below(Size / 2);
        return {x, y, 1 + Below(Size - x), 1 + Below(Size - y)};
    }
    // Shifts, scales, turns and mirrors, with whole and fractional offsets.
    Affine2D AnyTransform() {
        const bool whole = Coin();
        const Vec2 offset{Uniform(4, 30), Uniform(4, 30)};
        Affine2D t = Affine2D::Translate(whole ? Vec2{std::round(offset.x), std::round(offset.y)} : offset);
        switch (Below(4)) {
            case 0:
                return t;
            case 1:
                return t * Affine2D::Scale({Uniform(0.5f, 1.5f), Uniform(0.5f, 1.5f)});
            case 2:
                return t * Affine2D::Rotate(Uniform(-180, 180));
            // Quarter turns, half of them mirrored: edges stay parallel to the axes, but the
            // mirror reverses the direction in which the corners run.
            default:
                return t * Affine2D::Rotate(90.0f * static_cast<float>(Below(4))) *
                       Affine2D::Scale({Coin() ? -1.0f : 1.0f, 1});
        }
    }
    // Starts at the origin and is brought into the canvas by AnyTransform. Sizes up to 36 with
    // offsets up to 30 can reach past the canvas's edge.
    Rect AnyRect() {
        const bool whole = Coin();
        const Vec2 size{Uniform(2, 36), Uniform(2, 36)};
        return {0, 0, whole ? std::round(size.x) : size.x, whole ? std::round(size.y) : size.y};
    }

    // Few colours, clear, faint and opaque, so that some triangles and pairs are of one colour.
    Color AnyShade() {
        // The faint shade has an alpha of 23 out of 255 after rounding, and the clear one must
        // leave the background as it is.
        const std::array<Color, 3> shades{Color{0.8f, 0.5f, 0.2f, 1}, Color{0.2f, 0.6f, 0.9f, 0.09f},
                                          Color{1, 1, 1, 0}};
        return shades[static_cast<std::size_t>(Below(3))];
    }

    // Triangles of which most share two corners with the one before, as SDL pairs them.
    Mesh Triangles(bool grid, bool shaded = false) {
        Mesh mesh;
        const Color color = AnyColor();
        // At least four points are needed, so that a third corner can always be found that differs
        // from the two already chosen.
        const int points = 4 + Below(5);
        for (int i = 0; i < points; ++i)
            mesh.vertices.push_back({grid ? GridPoint() : FreePoint(), shaded ? AnyShade() : color, {}});
        const int triangles = 1 + Below(6);
        for (int t = 0; t < triangles; ++t) {
            std::array<int, 3> corners{};
            // After the first triangle, three in four keep two corners of the one before.
            if (t > 0 && Below(4) != 0) {
                const auto previous = mesh.indices.end() - 3;
                const int dropped = Below(3);
                // Copies the two corners that stay to the front: from 2, 5, 1 with the middle one
                // dropped, corners starts with 2, 1.
                int kept = 0;
                for (int k = 0; k < 3; ++k)
                    if (k != dropped) corners[static_cast<std::size_t>(kept++)] = previous[k];
                // The new corner may be the one just dropped, which repeats the previous triangle,
                // and a translucent colour must then be blended twice.
                do corners[2] = Below(points);
                while (corners[2] == corners[0] || corners[2] == corners[1]);
            } else {
                corners[0] = Below(points);
                do corners[1] = Below(points);
                while (corners[1] == corners[0]);
                do corners[2] = Below(points);
                while (corners[2] == corners[0] || corners[2] == corners[1]);
            }
            // The shuffle puts shared corners at any position and makes the triangles turn either
            // way.
            std::shuffle(corners.begin(), corners.end(), random_);
            mesh.indices.insert(mesh.indices.end(), corners.begin(), corners.end());
        }
        return mesh;
    }
    // All triangles share point 0: five points give 0 1 2, 0 2 3 and 0 3 4. The points lie at
    // random, so the fan can fold over itself.
    Mesh Fan(bool grid) {
        Mesh mesh;
        const Color color = AnyColor();
        const int points = 4 + Below(6);
        for (int i = 0; i < points; ++i)
            mesh.vertices.push_back({grid ? GridPoint() : FreePoint(), color, {}});
        for (int i = 1; i + 1 < points; ++i) mesh.indices.insert(mesh.indices.end(), {0, i, i + 1});
        return mesh;
    }
    Mesh Shape(ImageShape shape, float radius, const ShapeFill& fill = {}) {
        Mesh mesh;
        Engine::Shapes::AddShape(mesh, AnyRect(), shape, radius, fill, AnyColor(), AnyTransform());
        return mesh;
    }
    Mesh Border(ImageShape shape) {
        Mesh mesh;
        Engine::Shapes::AddBorder(mesh, AnyRect(), shape, Uniform(0, 14), Uniform(1, 6), AnyColor(),
                                  AnyTransform());
        return mesh;
    }
    // Rays from a centre, each its own triangle fading from the centre to a rim beyond the canvas,
    // turned by any angle, past a whole turn too, about a centre on or off the canvas.
    Mesh Rays() {
        Mesh mesh;
        const Vec2 centre{Uniform(-Size / 2.0f, 1.5f * Size), Uniform(-Size / 2.0f, 1.5f * Size)};
        const float reach = Uniform(Size / 2.0f, 2.0f * Size);
        const int rays = 3 + Below(20);
        // Each ray fills the first half of its sector and leaves the rest open. With 4 rays a
        // sector is 90 degrees, 45 of them ray and 45 gap.
        const float sector = 2 * std::numbers::pi_v<float> / static_cast<float>(rays);
        // In radians; a full turn is about 6.28, so 8 goes past it in either direction.
        const float turn = Uniform(-8, 8);
        const Color color = Coin() ? Color{1, 1, 1, 0.09f} : Color{0.9f, 0.7f, 0.3f, 1};
        for (int ray = 0; ray < rays; ++ray) {
            // The index is taken before the vertex is added. Rays share no vertices, so ray 2 uses
            // 6, 7 and 8.
            const int apex = static_cast<int>(mesh.vertices.size());
            mesh.vertices.push_back({centre, color, {}});
            for (const float angle :
                 {turn + sector * static_cast<float>(ray), turn + sector * (static_cast<float>(ray) + 0.5f)})
                mesh.vertices.push_back(
                    {centre + Vec2{std::cos(angle), std::sin(angle)} * reach, color.WithAlpha(0), {}});
            mesh.indices.insert(mesh.indices.end(), {apex, apex + 1, apex + 2});
        }
        return mesh;
    }
    // The last value stays between 0.05 and 0.95 and so never reaches 0 or 1.
    ShapeFill AnyFill(Engine::FillMethod method) { return {method, Below(4), Coin(), Uniform(0.05f, 0.95f)}; }

private:
    std::mt19937 random_;
};

// One parameter of the test below. The name also becomes part of the test's name, so it has to be
// unique and made of letters and digits.
struct MeshFamily {
    const char* name;
    std::function<Mesh(Generator&)> make;
    bool alwaysBuilt;  // the engine's own shapes must never be left to SDL
    // Has to be true for a mesh with more than one colour, since the filled way paints everything
    // in the first vertex's colour.
    bool shaded = false;
    unsigned seed = 1;
};

// GoogleTest finds this overload by the argument's namespace and prints the name instead of the
// struct's bytes.
void PrintTo(const MeshFamily& family, std::ostream* out) { *out << family.name; }

class SameAsSdl : public ::testing::TestWithParam<MeshFamily> {};

TEST_P(SameAsSdl, CoversTheSamePixels) {
    const MeshFamily& family = GetParam();
    // Each family starts from its own seed, so its meshes do not depend on which other families
    // run, and a mesh number in a failure message means the same mesh in the next run.
    Generator generator(family.seed);
    Comparison comparison;
    constexpr int Meshes = 300;
    int built = 0;
    for (int i = 0; i < Meshes; ++i) {
        const Mesh mesh = family.make(generator);
        // An empty mesh has no first vertex for Compare to take the colour from.
        if (mesh.Empty()) continue;
        const Outcome outcome = comparison.Compare(mesh, generator.AnyClip(), family.shaded);
        // Declining is a failure for the engine's own shapes; for random triangles it just skips
        // the comparison.
        EXPECT_TRUE(outcome.built || !family.alwaysBuilt) << family.name << " mesh " << i;
        if (!outcome.built) continue;
        ++built;
        EXPECT_EQ(outcome.wrongPixels, 0)
            << family.name << " mesh " << i << " first at " << outcome.firstWrong;
    }
    // Without this the test would pass if nearly everything were declined. More than 100 of the
    // 300 meshes have to be compared.
    EXPECT_GT(built, Meshes / 3) << "too few meshes filled to tell anything";
}

using Engine::FillMethod;

// The first flag is alwaysBuilt and the second shaded. The random triangles and fans may be
// declined, as their corners can coincide. The pills ask for a radius of 1000 on rectangles at
// most 36 on a side, far more than half of any of them.
INSTANTIATE_TEST_SUITE_P(
    Meshes, SameAsSdl,
    ::testing::Values(
        MeshFamily{"TrianglesOnAGrid", [](Generator& g) { return g.Triangles(true); }, false},
        MeshFamily{"TrianglesAnywhere", [](Generator& g) { return g.Triangles(false); }, false},
        MeshFamily{"FansOnAGrid", [](Generator& g) { return g.Fan(true); }, false},
        MeshFamily{"FansAnywhere", [](Generator& g) { return g.Fan(false); }, false},
        MeshFamily{"Rects", [](Generator& g) { return g.Shape(ImageShape::Rect, 0); }, true},
        MeshFamily{"RoundedRects",
                   [](Generator& g) { return g.Shape(ImageShape::RoundedRect, g.Uniform(0, 14)); }, true},
        MeshFamily{"RoundedRectsWithoutRadius",
                   [](Generator& g) { return g.Shape(ImageShape::RoundedRect, 0); }, true},
        MeshFamily{"Pills", [](Generator& g) { return g.Shape(ImageShape::RoundedRect, 1000); }, true},
        MeshFamily{"Circles", [](Generator& g) { return g.Shape(ImageShape::Circle, 0); }, true},
        MeshFamily{"RectBorders", [](Generator& g) { return g.Border(ImageShape::Rect); }, true},
        MeshFamily{"RoundedBorders", [](Generator& g) { return g.Border(ImageShape::RoundedRect); }, true},
        MeshFamily{"CircleBorders", [](Generator& g) { return g.Border(ImageShape::Circle); }, true},
        MeshFamily{"LinearFills",
                   [](Generator& g) {
                       return g.Shape(g.Coin() ? ImageShape::Rect : ImageShape::RoundedRect, g.Uniform(0, 14),
                                      g.AnyFill(g.Coin() ? FillMethod::Horizontal : FillMethod::Vertical));
                   },
                   true},
        MeshFamily{"RadialFills",
                   [](Generator& g) {
                       return g.Shape(g.Coin() ? ImageShape::Rect : ImageShape::Circle, 0,
                                      g.AnyFill(FillMethod::Radial360));
                   },
                   true},
        MeshFamily{"ShadedTrianglesOnAGrid", [](Generator& g) { return g.Triangles(true, true); }, false,
                   true},
        MeshFamily{"ShadedTrianglesAnywhere", [](Generator& g) { return g.Triangles(false, true); }, false,
                   true},
        MeshFamily{"Rays", [](Generator& g) { return g.Rays(); }, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Expects the corners in order around the outline; the two triangles share the diagonal from
// corner 0 to corner 2.
Mesh Quad(std::array<Vec2, 4> corners, Color color) {
    Mesh mesh;
    for (const Vec2 c : corners) mesh.vertices.push_back({c, color, {}});
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// The vertices are numbered 0 to 3, so index 4 is out of range. Build still returns true: the mesh
// counts as handled with no rectangles, unlike false, which would hand it to SDL.
TEST(SoftwareFill, IndexOutsideTheVerticesDrawsNothingAsInSdl) {
    Mesh mesh = Quad({{{2, 2}, {30, 2}, {30, 30}, {2, 30}}}, Color::White());
    mesh.indices.back() = 4;
    SoftwareFill fill;
    ASSERT_TRUE(fill.Build(mesh.vertices, mesh.indices, {0, 0, Size, Size}));
    EXPECT_TRUE(fill.Rects().empty());
}

// In the first mesh corners 1 and 2 are the same point, so its first triangle has no area; in the
// second one corner lies at x 30 million.
TEST(SoftwareFill, LeavesCoincidingCornersAndHugeCoordinatesToSdl) {
    const Mesh coinciding = Quad({{{2, 2}, {30, 2}, {30, 2}, {2, 30}}}, Color::White());
    const Mesh huge = Quad({{{2, 2}, {3e7f, 2}, {30, 30}, {2, 30}}}, Color::White());
    SoftwareFill fill;
    EXPECT_FALSE(fill.Build(coinciding.vertices, coinciding.indices, {0, 0, Size, Size}));
    EXPECT_FALSE(fill.Build(huge.vertices, huge.indices, {0, 0, Size, Size}));
}

// The square covers 28 rows, each from x 2 to 30, and they must come out as one rectangle of 28 by
// 28. The pixels at 30 are not part of it on either axis.
TEST(SoftwareFill, RowsAlikeMergeIntoOneRectangle) {
    const Mesh mesh = Quad({{{2, 2}, {30, 2}, {30, 30}, {2, 30}}}, Color::White());
    SoftwareFill fill;
    ASSERT_TRUE(fill.Build(mesh.vertices, mesh.indices, {0, 0, Size, Size}));
    ASSERT_EQ(fill.Rects().size(), 1u);
    const SDL_Rect r = fill.Rects().front();
    EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}), (std::array{2, 2, 28, 28}));
}

// Sprites of a colour per row, as gradients are painted, and of one colour with any alpha, as glows
// are, copied stretched, shrunk and at their size, on and off the canvas, tinted or not, blended or
// stored, inside a clip or cut by it. Other sprites are left to SDL.
TEST(SoftwareFill, CopiesGradientsAndGlowsAsSdlCopiesTextures) {
    Generator g(7);
    Canvas reference;
    Canvas fast;
    SoftwareFill fill;
    int copied = 0;
    for (int i = 0; i < 400; ++i) {
        Engine::Sprite sprite;
        sprite.width = 2 + g.Below(19);
        sprite.height = 2 + g.Below(19);
        // Three in seven sprites have one colour per row, three have one colour with varying
        // alpha, and one has unrelated pixels.
        enum {
            Rows,
            Glow,
            Other
        } const kind = std::array{Rows, Rows, Rows, Glow, Glow, Glow, Other}[g.Below(7)];
        const bool opaque = kind != Glow && g.Coin();
        const auto any = [&] { return static_cast<std::uint8_t>(g.Below(256)); };
        const std::array<std::uint8_t, 3> glow{any(), any(), any()};
        for (int y = 0; y < sprite.height; ++y) {
            // Drawn once per row, which is already the whole of a Rows sprite. For the other kinds
            // the loop replaces it at each pixel, a glow keeping its three colour channels and
            // varying only in alpha.
            std::array<std::uint8_t, 4> color{any(), any(), any(), opaque ? std::uint8_t{255} : any()};
            for (int x = 0; x < sprite.width; ++x) {
                if (kind == Glow) color = {glow[0], glow[1], glow[2], any()};
                if (kind == Other) color = {any(), any(), any(), opaque ? std::uint8_t{255} : any()};
                sprite.rgba.insert(sprite.rgba.end(), color.begin(), color.end());
            }
        }
        // One sprite in four is copied without scaling, the others to sizes from 1 to 90 on each
        // axis.
        const bool atSize = g.Below(4) == 0;
        const SDL_FRect dst{g.Uniform(-20, 60), g.Uniform(-20, 60),
                            atSize ? static_cast<float>(sprite.width) : g.Uniform(1, 90),
                            atSize ? static_cast<float>(sprite.height) : g.Uniform(1, 90)};
        const SDL_Color tint =
            g.Coin() ? SDL_Color{255, 255, 255, 255} : SDL_Color{any(), any(), any(), any()};
        // Plain storing is tried only when sprite and tint are both opaque; with any alpha below
        // 255 the copy is always blended.
        const bool blend = !opaque || tint.a != 255 || g.Coin();
        const SDL_Rect clip = g.AnyClip();
        reference.Clear();
        fast.Clear();
        // The cast cuts fractions off towards zero, so -3.7 becomes -3 and a width of 12.9 becomes
        // 12. SDL gets the fractional rectangle below and has to give the same picture. Sizes
        // start at 1, so none becomes empty.
        const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                             static_cast<int>(dst.h)};
        const bool built =
            fill.Copy(fast.Surface(), sprite, SoftwareFill::ArtOf(sprite), whole, tint, blend, clip);
        // Only one direction is checked here: sprites of unrelated pixels must be declined.
        // Whether enough of the others are accepted is left to the count at the end.
        EXPECT_TRUE(kind != Other || !built) << "copy " << i << " is of other pixels";
        if (!built) continue;
        ++copied;
        // Made only after the skip above, so a declined copy leaves no texture behind, and
        // destroyed before the next round.
        SDL_Texture* texture = SDL_CreateTexture(reference.Renderer(), SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
        SDL_UpdateTexture(texture, nullptr, sprite.rgba.data(), sprite.width * 4);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        // The tint reaches SDL as colour and alpha modulation, which scale the texture's channels
        // by tint / 255.
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderSetClipRect(reference.Renderer(), &clip);
        SDL_RenderCopyF(reference.Renderer(), texture, nullptr, &dst);
        int wrong = 0;
        std::string first;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                if (Difference(reference.Pixel(x, y), fast.Pixel(x, y)) <= BlendTolerance) continue;
                if (wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
            }
        }
        SDL_DestroyTexture(texture);
        EXPECT_EQ(wrong, 0) << "copy " << i << " first at " << first;
    }
    // About six in seven of the 400 sprites, some 343, are of the two kinds that can be copied,
    // and more than half of the 400 have to be.
    EXPECT_GT(copied, 200) << "too few sprites copied to tell anything";
}

// Clearing stores the colour as it is, without blending, even though its alpha is 128. The full 32
// bits are compared here, alpha included and with no tolerance, at two opposite corners and one
// point inside.
TEST(SoftwareFill, ClearSetsEveryPixelAsSdlDoes) {
    Canvas reference;
    Canvas fast;
    const SDL_Color color{200, 100, 50, 128};
    SDL_SetRenderDrawColor(reference.Renderer(), color.r, color.g, color.b, color.a);
    SDL_RenderClear(reference.Renderer());
    ASSERT_TRUE(SoftwareFill::Clear(fast.Surface(), color));
    for (const auto& [x, y] : {std::pair{0, 0}, {Size - 1, Size - 1}, {17, 40}})
        EXPECT_EQ(reference.Pixel(x, y), fast.Pixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace Zorvik::Backends
