/*
 * Draws decorations as meshes of coloured triangles, and holds two small per-frame updates for
 * rotation and a percentage text. The Draw methods share one path: read the object's size and
 * transform, add vertices and indices to a local mesh, and pass that to the renderer. The mesh is
 * rebuilt on each call, so changed sizes, colours or counts show at the next draw without any
 * invalidation. The context's alpha is multiplied into the visible colours by Faded.
 */
#include "scenes/SplashArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Shapes.h"
#include "engine/Time.h"

namespace Zorvik::Scenes {

namespace {

using Engine::Color;
using Engine::Vec2;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr int GlowSegments = 64;

// Scales the colour's own alpha instead of replacing it: a colour at 0.5 in a context at 0.5 is
// drawn at 0.25.
Color Faded(Color color, float alpha) { return color.WithAlpha(color.a * alpha); }

// Adds a vertex in the object's local space and returns its index.
int AddVertex(Engine::Mesh& mesh, const Engine::Affine2D& transform, Vec2 local, Color color) {
    // The transform is applied here, so the mesh holds screen points and the indices returned are
    // valid for this mesh only.
    mesh.vertices.push_back({transform.Apply(local), color, {}});
    return static_cast<int>(mesh.vertices.size()) - 1;
}

// Angle 0 lies on the +x side and growing angles turn towards +y. Different x and y radii let a
// round shape fill an object that is not square.
Vec2 OnEllipse(Vec2 centre, Vec2 radius, float angle) {
    return {centre.x + radius.x * std::cos(angle), centre.y + radius.y * std::sin(angle)};
}

}  // namespace

void Gradient::Draw(Engine::DrawContext& context) {
    if (stops.empty()) return;
    const Vec2 size = gameObject()->Size();
    const Engine::Affine2D transform = gameObject()->LocalToScreen();
    Engine::Mesh mesh;
    // N stops make N - 1 equal bands: three stops on a height of 300 give 0 to 150 and 150 to 300.
    // A single stop still gets one band, and the std::min below then picks the same colour for
    // both of its ends.
    const std::size_t bands = stops.size() > 1 ? stops.size() - 1 : 1;
    for (std::size_t band = 0; band < bands; ++band) {
        const Color top = Faded(stops[band], context.alpha);
        const Color bottom = Faded(stops[std::min(band + 1, stops.size() - 1)], context.alpha);
        const float y0 = size.y * static_cast<float>(band) / static_cast<float>(bands);
        const float y1 = size.y * static_cast<float>(band + 1) / static_cast<float>(bands);
        const int a = AddVertex(mesh, transform, {0, y0}, top);
        const int b = AddVertex(mesh, transform, {size.x, y0}, top);
        const int c = AddVertex(mesh, transform, {size.x, y1}, bottom);
        const int d = AddVertex(mesh, transform, {0, y1}, bottom);
        // Two triangles that share the diagonal from a to c make up the band.
        mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
    mesh.Draw(context.renderer);
}

void RadialGlow::Draw(Engine::DrawContext& context) {
    const Vec2 size = gameObject()->Size();
    const Engine::Affine2D transform = gameObject()->LocalToScreen();
    const Vec2 centre = size * 0.5f;
    Engine::Mesh mesh;
    const int middle = AddVertex(mesh, transform, centre, Faded(color, context.alpha));
    // Only the alpha drops to zero. Keeping the same red, green and blue makes the rim fade out
    // without shifting to another hue.
    const Color edge = color.WithAlpha(0);
    // An inner ring keeps the glow bright for a while before it fades.
    std::vector<int> inner;
    std::vector<int> outer;
    for (int i = 0; i < GlowSegments; ++i) {
        const float angle = 2 * Pi * static_cast<float>(i) / GlowSegments;
        inner.push_back(AddVertex(mesh, transform, OnEllipse(centre, centre * 0.35f, angle),
                                  Faded(color, context.alpha * 0.6f)));
        outer.push_back(AddVertex(mesh, transform, OnEllipse(centre, centre, angle), edge));
    }
    // Each segment is one triangle from the middle to the inner ring and two more from there to
    // the rim. The modulo joins segment 63 back to vertex 0; without it the last index would run
    // past the rings.
    for (int i = 0; i < GlowSegments; ++i) {
        const int next = (i + 1) % GlowSegments;
        const auto ui = static_cast<std::size_t>(i);
        const auto un = static_cast<std::size_t>(next);
        mesh.indices.insert(mesh.indices.end(), {middle, inner[ui], inner[un]});
        mesh.indices.insert(mesh.indices.end(),
                            {inner[ui], outer[ui], outer[un], inner[ui], outer[un], inner[un]});
    }
    mesh.Draw(context.renderer);
}

void Sunburst::Draw(Engine::DrawContext& context) {
    // Also keeps the sector division below from dividing by zero.
    if (rays <= 0) return;
    const Vec2 size = gameObject()->Size();
    const Engine::Affine2D transform = gameObject()->LocalToScreen();
    const Vec2 centre = size * 0.5f;
    // Half the diagonal plus 5 percent, so the tips of the rays lie beyond the corners: a 300 by
    // 400 object has a half diagonal of 250 and a reach of 262.5.
    const float reach = centre.Length() * 1.05f;
    const float sector = 2 * Pi / static_cast<float>(rays);
    Engine::Mesh mesh;
    for (int ray = 0; ray < rays; ++ray) {
        const float from = sector * static_cast<float>(ray);
        // width is the share of a sector that its ray covers; the rest stays empty. With 12 rays
        // and a width of 0.5, each 30 degree sector holds a 15 degree ray.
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
    // Each colour fills the triangle between one side and the centre. The index also picks the
    // corner, so there may be at most four colours; the modulo closes side 3 back to corner 0.
    for (std::size_t side = 0; side < colors.size(); ++side) {
        const Color color = Faded(colors[side], context.alpha);
        const int a = AddVertex(mesh, transform, corners[side], color);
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
    // The ring is pulled in by the largest dot radius so that no dot leaves the object. On a 100
    // by 100 object the dots are up to 9 in radius and their centres lie 41 from the middle.
    const Vec2 ring = centre - Vec2{dotRadius, dotRadius};
    Engine::Mesh mesh;
    for (int dot = 0; dot < dots; ++dot) {
        // Runs from 1/dots up to 1, so dots grow and brighten around the ring. With 8 dots the
        // first has a share of 0.125, about 0.61 of the full radius and 0.26 of the alpha; the
        // last has both in full.
        const float share = static_cast<float>(dot + 1) / static_cast<float>(dots);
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
    // Unscaled time keeps the object turning when game time is slowed or paused. The remainder
    // stops the angle from growing without bound and losing precision: 350 plus 20 becomes 10.
    rotation = std::fmod(rotation + degreesPerSecond * Engine::Time::unscaledDeltaTime(), 360.0f);
}

void ProgressPercent::LateUpdate() {
    if (!source || !target) return;
    // Clamping keeps the text between 0% and 100% even if the fill overshoots. Rounding goes to
    // the nearest whole number, so 0.996 already reads 100%.
    const int percent = static_cast<int>(std::lround(std::clamp(source->fillAmount, 0.0f, 1.0f) * 100));
    target->SetText(std::to_string(percent) + "%");
}

}  // namespace Zorvik::Scenes
