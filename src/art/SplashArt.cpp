/*
 * Draws gradients, glows, rays, triangles and spinner dots over their objects' rectangles, and
 * drives a rotation and a percentage label. Gradient and RadialGlow paint a small sprite on the
 * CPU, keep it between frames and stretch it through DrawArt, repainting only when its inputs
 * change. The other graphics rebuild a mesh on each Draw, in local space, and AddVertex or
 * AddEllipse takes it to the screen. The context's alpha is applied at draw time, so fading never
 * repaints a sprite.
 */
#include "art/SplashArt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Shapes.h"
#include "engine/Time.h"

namespace Zorvik::Art {

namespace {

using Engine::Color;
using Engine::Vec2;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr int MaxArtSide = 4096;
// Art is smooth, so it is painted smaller and stretched when drawn: a gradient changes only from top
// to bottom, a glow slowly in every direction.
constexpr int GradientArtWidth = 8;
constexpr int GlowArtShrink = 4;
// Share of the glow's radius that stays bright before it fades.
constexpr float InnerGlow = 0.35f;

Color Faded(Color color, float alpha) { return color.WithAlpha(color.a * alpha); }

// Adds a vertex in the object's local space and returns its index.
int AddVertex(Engine::Mesh& mesh, const Engine::Affine2D& transform, Vec2 local, Color color) {
    // The vertex is stored already transformed, so the mesh needs no further transform when drawn.
    // Triangles refer to it by the returned index.
    mesh.vertices.push_back({transform.Apply(local), color, {}});
    return static_cast<int>(mesh.vertices.size()) - 1;
}

Vec2 OnEllipse(Vec2 centre, Vec2 radius, float angle) {
    return {centre.x + radius.x * std::cos(angle), centre.y + radius.y * std::sin(angle)};
}

// The pixels a rectangle of the given size covers on screen divided by shrink, nothing when it covers
// none.
std::pair<int, int> PixelSize(Vec2 size, const Engine::Affine2D& transform, int shrink = 1) {
    // The root of the determinant is the average scale of both axes and ignores rotation: a
    // stretch of 2 by 8 gives 4 for each. With shrink 4, a scale of 2 makes a 300 wide rectangle
    // 150 pixels.
    const float scale = std::sqrt(std::abs(transform.a * transform.d - transform.b * transform.c)) /
                        static_cast<float>(shrink);
    // Rounding up gives a sliver at least one pixel, and the cap bounds the memory a huge
    // rectangle can take.
    const int width = std::clamp(static_cast<int>(std::ceil(size.x * scale)), 0, MaxArtSide);
    const int height = std::clamp(static_cast<int>(std::ceil(size.y * scale)), 0, MaxArtSide);
    // Both sides become zero together, so callers need to test only one.
    if (width == 0 || height == 0) return {0, 0};
    return {width, height};
}

std::shared_ptr<Engine::Sprite> BlankArt(const char* name, int width, int height) {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = name;
    sprite->width = width;
    sprite->height = height;
    sprite->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return sprite;
}

// Clamping first keeps values outside 0 to 1 from wrapping round in the byte; 0.5 becomes 128.
std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

Engine::SpritePtr PaintGradient(const std::vector<Color>& stops, int width, int height) {
    auto sprite = BlankArt("Gradient", width, height);
    // Needs at least one stop. A single stop counts as one band that blends the colour with
    // itself.
    const std::size_t bands = stops.size() > 1 ? stops.size() - 1 : 1;
    std::uint8_t* pixel = sprite->rgba.data();
    for (int y = 0; y < height; ++y) {
        // Sampled at the pixel's middle. With three stops and height 4, row 2 gives 2.5 / 4 * 2 =
        // 1.25: a quarter of the way from the second stop to the third.
        const float at =
            (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * static_cast<float>(bands);
        // Keeps the index inside the stops should rounding bring the value up to the number of
        // bands.
        const std::size_t band = std::min(static_cast<std::size_t>(at), bands - 1);
        const Color c = Color::Lerp(stops[band], stops[std::min(band + 1, stops.size() - 1)],
                                    at - static_cast<float>(band));
        const std::uint8_t row[] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        for (int x = 0; x < width; ++x, pixel += 4) std::copy(row, row + 4, pixel);
    }
    return sprite;
}

// White, with the glow's opacity: full at the centre, 0.6 at a third of the way out, none at the edge.
Engine::SpritePtr PaintGlow(int width, int height) {
    auto sprite = BlankArt("Glow", width, height);
    const float halfW = static_cast<float>(width) / 2, halfH = static_cast<float>(height) / 2;
    std::uint8_t* pixel = sprite->rgba.data();
    for (int y = 0; y < height; ++y) {
        // Runs from -1 to 1 across the sprite, so the glow is an ellipse in a rectangle that isn't
        // square. Height and width must not be zero.
        const float dy = (static_cast<float>(y) + 0.5f - halfH) / halfH;
        for (int x = 0; x < width; ++x, pixel += 4) {
            const float dx = (static_cast<float>(x) + 0.5f - halfW) / halfW;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Both branches meet at 0.6 where d is 0.35, so no ring shows. At 0.675 the outer one
            // gives 0.3, and in the corners, where d passes 1, the max holds it at zero.
            const float alpha = d < InnerGlow ? 1 - 0.4f * d / InnerGlow
                                              : 0.6f * std::max(0.0f, 1 - (d - InnerGlow) / (1 - InnerGlow));
            // The colour stays white even where the pixel is transparent, so the tint alone
            // decides the hue.
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = ToByte(alpha);
        }
    }
    return sprite;
}

void DrawArt(Engine::DrawContext& context, const Engine::Sprite& art, Vec2 size, Color tint,
             const Engine::Affine2D& transform) {
    if (tint.a <= 0) return;
    Engine::Mesh mesh;
    // The rectangle has the object's size, not the sprite's, which is what stretches the smaller
    // art.
    Engine::Shapes::AddSprite(mesh, art, {0, 0, size.x, size.y}, false, tint, transform);
    mesh.Draw(context.renderer, &art);
}

}  // namespace

void Gradient::Draw(Engine::DrawContext& context) {
    // PaintGradient reads the first stop, so an empty list must end here.
    if (stops.empty()) return;
    const Engine::Affine2D transform = gameObject()->LocalToScreen();
    const Vec2 size = gameObject()->Size();
    const int height = PixelSize(size, transform).second;
    if (height == 0) return;
    // Width is left out because the sprite's width is fixed. The stops are public and can change
    // at any time, so they are compared with the copy taken at the last painting.
    if (!art_ || art_->height != height || artStops_ != stops) {
        art_ = PaintGradient(stops, GradientArtWidth, height);
        artStops_ = stops;
    }
    DrawArt(context, *art_, size, Color::White().WithAlpha(context.alpha), transform);
}

void RadialGlow::Draw(Engine::DrawContext& context) {
    const Engine::Affine2D transform = gameObject()->LocalToScreen();
    const Vec2 size = gameObject()->Size();
    const auto [width, height] = PixelSize(size, transform, GlowArtShrink);
    if (width == 0) return;
    // A change of color needs no repaint, since it is only the tint.
    if (!art_ || art_->width != width || art_->height != height) art_ = PaintGlow(width, height);
    DrawArt(context, *art_, size, Faded(color, context.alpha), transform);
}

void Sunburst::Draw(Engine::DrawContext& context) {
    // Also keeps the division for sector from meeting zero.
    if (rays <= 0) return;
    const Vec2 size = gameObject()->Size();
    const Engine::Affine2D transform = gameObject()->LocalToScreen();
    const Vec2 centre = size * 0.5f;
    // Half the diagonal plus 5%: a 300 by 400 rectangle gives 262.5 against corners at 250. The
    // margin matters because a ray's outer edge is a straight chord that dips inside the circle.
    const float reach = centre.Length() * 1.05f;
    const float sector = 2 * Pi / static_cast<float>(rays);
    Engine::Mesh mesh;
    for (int ray = 0; ray < rays; ++ray) {
        const float from = sector * static_cast<float>(ray);
        // With 16 rays and width 0.5, each sector is 22.5 degrees and its ray fills the first
        // 11.25.
        const float to = from + sector * width;
        const int apex = AddVertex(mesh, transform, centre, Faded(color, context.alpha));
        const int left =
            AddVertex(mesh, transform, OnEllipse(centre, {reach, reach}, from), color.WithAlpha(0));
        const int right =
            AddVertex(mesh, transform, OnEllipse(centre, {reach, reach}, to), color.WithAlpha(0));
        mesh.indices.insert(mesh.indices.end(), {apex, left, right});
    }
    mesh.Draw(context.renderer);
}

void HomeTriangles::Draw(Engine::DrawContext& context) {
    const Vec2 size = gameObject()->Size();
    const Engine::Affine2D transform = gameObject()->LocalToScreen();
    const Vec2 corners[] = {{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}};
    Engine::Mesh mesh;
    for (std::size_t side = 0; side < colors.size(); ++side) {
        const Color color = Faded(colors[side], context.alpha);
        const int a = AddVertex(mesh, transform, corners[side], color);
        // The remainder closes the loop: side 3 runs from the bottom-left corner back to the
        // top-left.
        const int b = AddVertex(mesh, transform, corners[(side + 1) % 4], color);
        const int c = AddVertex(mesh, transform, size * 0.5f, color);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    mesh.Draw(context.renderer);
}

void SpinnerDots::Draw(Engine::DrawContext& context) {
    if (dots <= 0) return;
    const Vec2 size = gameObject()->Size();
    const Engine::Affine2D transform = gameObject()->LocalToScreen();
    const Vec2 centre = size * 0.5f;
    const float dotRadius = std::min(size.x, size.y) * 0.09f;
    // Pulled in by one dot radius so the largest dot touches the rectangle's edge without crossing
    // it. In a 100 by 100 square the dots have radius 9 and the ring 41.
    const Vec2 ring = centre - Vec2{dotRadius, dotRadius};
    Engine::Mesh mesh;
    for (int dot = 0; dot < dots; ++dot) {
        // Grows from 1 / dots to 1, so the first dot is the smallest and faintest but still
        // visible, and the last has full size and opacity.
        const float share = static_cast<float>(dot + 1) / static_cast<float>(dots);
        // Starts at the top and goes clockwise, as y grows downwards. No time enters here, so the
        // ring moves only when its object is turned, as Spin does.
        const float angle = 2 * Pi * static_cast<float>(dot) / static_cast<float>(dots) - Pi / 2;
        const Vec2 at = OnEllipse(centre, ring, angle);
        const float radius = dotRadius * (0.55f + 0.45f * share);
        Engine::Shapes::AddEllipse(mesh, {at.x - radius, at.y - radius, 2 * radius, 2 * radius},
                                   Faded(color, context.alpha * (0.15f + 0.85f * share)), transform);
    }
    mesh.Draw(context.renderer);
}

void Spin::Update() {
    float& rotation = gameObject()->Rect().rotation;
    // The remainder keeps the angle small however long it runs, so float steps stay precise: 350
    // plus 18 becomes 8. A negative speed gives angles down to -360.
    rotation = std::fmod(rotation + degreesPerSecond * Engine::Time::unscaledDeltaTime(), 360.0f);
}

void ProgressPercent::LateUpdate() {
    // Until both references are set, the label keeps its text.
    if (!source || !target) return;
    // Rounds to the nearest whole number, so 0.996 already reads 100%.
    const int percent = static_cast<int>(std::lround(std::clamp(source->fillAmount, 0.0f, 1.0f) * 100));
    target->SetText(std::to_string(percent) + "%");
}

}  // namespace Zorvik::Art
