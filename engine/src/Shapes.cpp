/*
 * Turns rectangles, rounded rectangles, ellipses, borders and partly filled shapes into triangles
 * in a Mesh. AddShape picks a segment count from the size on screen, has Outline list the points
 * clockwise, clips them to the fill amount and passes the convex result to AddConvex. AddBorder
 * instead joins two outlines with a band of triangles. Shapes are appended, so one mesh can gather
 * many before Draw sends them off with a single sprite.
 */
#include "engine/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zorvik::Engine {

namespace {

// Largest gap between a drawn curve and the true one, in screen units.
constexpr float CurveTolerance = 0.1f;
constexpr int MaxQuarterSegments = 64;
constexpr float Pi = std::numbers::pi_v<float>;

// The root of the area factor, a mean of the scales on both axes: stretching by 2 and by 8 gives
// 4.
float TransformScale(const Affine2D& t) { return std::sqrt(std::abs(t.a * t.d - t.b * t.c)); }

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Rect Inset(const Rect& rect, float by) {
    // Stopping at half the side lets a rectangle shrink to a line or point but not turn inside
    // out: a width of 10 inset by 8 becomes 0 at the centre.
    const float dx = std::min(by, rect.width / 2);
    const float dy = std::min(by, rect.height / 2);
    return {rect.x + dx, rect.y + dy, rect.width - 2 * dx, rect.height - 2 * dy};
}

float ClampRadius(const Rect& rect, float radius) {
    return std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
}

float CurveRadius(const Rect& rect, ImageShape shape, float cornerRadius) {
    if (shape == ImageShape::Circle) return std::max(rect.width, rect.height) / 2;
    if (shape == ImageShape::RoundedRect) return ClampRadius(rect, cornerRadius);
    return 0;
}

// Radial fills measure angles clockwise on screen from straight up, in degrees.
float RadialStart(int origin) {
    // For origins 0 to 3 the sweep starts at the bottom, right, top and left.
    constexpr float starts[] = {180, 90, 0, 270};
    // The second modulo brings negative origins into range: -1 becomes 3.
    return starts[((origin % 4) + 4) % 4];
}

void AddRadial(Mesh& mesh, const std::vector<Vec2>& outline, const Rect& rect, const ShapeFill& fill,
               float amount, Color color, const Affine2D& transform) {
    const float sweep = 360 * amount;
    const float start = RadialStart(fill.origin);
    const float low = fill.clockwise ? start : start - sweep;
    const float high = fill.clockwise ? start + sweep : start;
    const Vec2 centre = rect.Center();
    // Angles are taken in the rectangle stretched to a square, so 45 degrees meets a corner.
    const Vec2 stretch{rect.height, rect.width};
    // Two half-planes can only cut out a wedge of less than 180 degrees, so the sweep goes in
    // steps of at most 90: an amount of 0.4 is 144 degrees, drawn as 90 and 54.
    for (float from = low; from < high; from += 90) {
        const float to = std::min(from + 90, high);
        const float a = from * Pi / 180;
        const float b = to * Pi / 180;
        const std::vector<Vec2> first =
            Shapes::ClipHalfPlane(outline, centre, Vec2{std::cos(a), std::sin(a)} * stretch);
        const std::vector<Vec2> wedge =
            Shapes::ClipHalfPlane(first, centre, Vec2{-std::cos(b), -std::sin(b)} * stretch);
        Shapes::AddConvex(mesh, wedge, color, transform, rect);
    }
}

std::vector<Vec2> ClipLinear(const std::vector<Vec2>& outline, const Rect& rect, const ShapeFill& fill,
                             float amount) {
    // Each branch passes the boundary and a normal that points at the part to keep. Horizontal
    // with origin 1, x 0, width 200 and amount 0.25 keeps what lies right of 150.
    if (fill.method == FillMethod::Horizontal) {
        if (fill.origin == 1)
            return Shapes::ClipHalfPlane(outline, {rect.x + rect.width * (1 - amount), 0}, {1, 0});
        return Shapes::ClipHalfPlane(outline, {rect.x + rect.width * amount, 0}, {-1, 0});
    }
    if (fill.origin == 1) return Shapes::ClipHalfPlane(outline, {0, rect.y + rect.height * amount}, {0, -1});
    return Shapes::ClipHalfPlane(outline, {0, rect.y + rect.height * (1 - amount)}, {0, 1});
}

// Points round the unit circle from the left, clockwise on screen: shapes of the same smoothness share
// them, so a frame does not work out the same sines again for every rounded corner.
const std::vector<Vec2>& UnitCircle(int count) {
    // Slot n holds the circle of n points and stays empty until first asked for. The starting size
    // covers what QuarterSegments can return, so drawing through AddShape never resizes the list;
    // a resize would invalidate references handed out before.
    thread_local std::vector<std::vector<Vec2>> circles(4 * MaxQuarterSegments + 1);
    if (static_cast<std::size_t>(count) >= circles.size())
        circles.resize(static_cast<std::size_t>(count) + 1);
    std::vector<Vec2>& circle = circles[static_cast<std::size_t>(count)];
    if (circle.empty()) {
        circle.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            const float angle = 2 * Pi * static_cast<float>(k) / static_cast<float>(count) + Pi;
            circle.push_back({std::cos(angle), std::sin(angle)});
        }
    }
    return circle;
}

}  // namespace

void Mesh::Clear() {
    vertices.clear();
    indices.clear();
}

void Mesh::Draw(IRenderer& renderer, const Sprite* sprite) const {
    if (!Empty()) renderer.DrawTriangles(vertices, indices, sprite);
}

namespace Shapes {

int QuarterSegments(float radius, float scale) {
    const float screenRadius = radius * scale;
    if (!(screenRadius > CurveTolerance)) return 1;
    // A chord spanning twice this angle strays from the arc by exactly the tolerance, and Pi /
    // step such chords close the circle. A screen radius of 50 needs 50 chords, rounded up to 13
    // for each quarter.
    const float step = std::acos(1 - CurveTolerance / screenRadius);
    const int full = static_cast<int>(std::ceil(Pi / step));
    return std::clamp((full + 3) / 4, 2, MaxQuarterSegments);
}

std::vector<Vec2> Outline(const Rect& rect, ImageShape shape, float cornerRadius, int segments) {
    segments = std::max(segments, 1);
    const float left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
    std::vector<Vec2> points;
    if (shape == ImageShape::Rect) return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const std::vector<Vec2>& circle = UnitCircle(4 * segments);
    if (shape == ImageShape::Circle) {
        const Vec2 centre = rect.Center();
        points.reserve(circle.size());
        for (const Vec2 p : circle)
            points.push_back({centre.x + rect.width / 2 * p.x, centre.y + rect.height / 2 * p.y});
        return points;
    }
    const float r = ClampRadius(rect, cornerRadius);
    const Vec2 centres[] = {
        {left + r, top + r}, {right - r, top + r}, {right - r, bottom - r}, {left + r, bottom - r}};
    points.reserve(static_cast<std::size_t>(4 * (segments + 1)));
    // Each corner takes its quarter of the circle with both end points, and the modulo wraps the
    // last one back to point 0. The number of points depends on segments alone, which lets
    // AddBorder pair two outlines by index.
    for (int corner = 0; corner < 4; ++corner) {
        for (int k = 0; k <= segments; ++k) {
            const Vec2 p = circle[static_cast<std::size_t>((corner * segments + k) % (4 * segments))];
            points.push_back({centres[corner].x + r * p.x, centres[corner].y + r * p.y});
        }
    }
    return points;
}

// Keeps the side that normal points to, points on the line included. A convex polygon gains at
// most one point. Only the ratio of distances is used, so normal need not have unit length.
std::vector<Vec2> ClipHalfPlane(std::span<const Vec2> polygon, Vec2 point, Vec2 normal) {
    std::vector<Vec2> kept;
    const std::size_t n = polygon.size();
    kept.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % n];
        const float da = Dot(normal, a - point);
        const float db = Dot(normal, b - point);
        if (da >= 0) kept.push_back(a);
        // One distance is negative and the other is not, so the divisor cannot be zero; 3 and -1
        // put the cut at 3/4 of the edge.
        if ((da >= 0) != (db >= 0)) kept.push_back(Vec2::Lerp(a, b, da / (da - db)));
    }
    return kept;
}

Rect FitAspect(const Rect& rect, float aspect) {
    if (!(aspect > 0) || rect.width <= 0 || rect.height <= 0) return rect;
    if (rect.width / rect.height > aspect) {
        const float width = rect.height * aspect;
        return {rect.x + (rect.width - width) / 2, rect.y, width, rect.height};
    }
    const float height = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - height) / 2, rect.width, height};
}

// Draws a fan from the first point, which covers the polygon properly only if it is convex.
// AddShape passes the full rectangle as uvRect, not the clipped part, so a partly filled image
// shows a piece of the sprite instead of squeezing it.
void AddConvex(Mesh& mesh, std::span<const Vec2> polygon, Color color, const Affine2D& transform,
               const Rect& uvRect) {
    const std::size_t first = mesh.vertices.size();
    // Points falling together, as where the arcs of a fully rounded side meet, would only add
    // triangles without area, next to which SDL's software renderer can drop a real triangle.
    for (const Vec2 p : polygon) {
        const Vec2 uv{uvRect.width > 0 ? (p.x - uvRect.x) / uvRect.width : 0,
                      uvRect.height > 0 ? (p.y - uvRect.y) / uvRect.height : 0};
        const Vertex vertex{transform.Apply(p), color, uv};
        // The check against first keeps a point from being matched with the last vertex of an
        // earlier shape.
        if (mesh.vertices.size() > first && mesh.vertices.back().position == vertex.position) continue;
        mesh.vertices.push_back(vertex);
    }
    while (mesh.vertices.size() > first + 1 && mesh.vertices.back().position == mesh.vertices[first].position)
        mesh.vertices.pop_back();
    const int count = static_cast<int>(mesh.vertices.size() - first);
    if (count < 3) {
        mesh.vertices.resize(first);
        return;
    }
    const int base = static_cast<int>(first);
    for (int i = 1; i + 1 < count; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + i);
        mesh.indices.push_back(base + i + 1);
    }
}

void AddShape(Mesh& mesh, const Rect& rect, ImageShape shape, float cornerRadius, const ShapeFill& fill,
              Color color, const Affine2D& transform) {
    if (!(rect.width > 0) || !(rect.height > 0)) return;
    const float amount = fill.method == FillMethod::None ? 1 : std::min(fill.amount, 1.0f);
    if (!(amount > 0)) return;
    const int segments = QuarterSegments(CurveRadius(rect, shape, cornerRadius), TransformScale(transform));
    const std::vector<Vec2> outline = Outline(rect, shape, cornerRadius, segments);
    if (amount >= 1) return AddConvex(mesh, outline, color, transform, rect);
    if (fill.method == FillMethod::Radial360)
        return AddRadial(mesh, outline, rect, fill, amount, color, transform);
    AddConvex(mesh, ClipLinear(outline, rect, fill, amount), color, transform, rect);
}

void AddBorder(Mesh& mesh, const Rect& rect, ImageShape shape, float cornerRadius, float width, Color color,
               const Affine2D& transform) {
    if (!(rect.width > 0) || !(rect.height > 0) || !(width > 0)) return;
    const float radius = shape == ImageShape::RoundedRect ? ClampRadius(rect, cornerRadius) : cornerRadius;
    const int segments = QuarterSegments(CurveRadius(rect, shape, radius), TransformScale(transform));
    const std::vector<Vec2> outer = Outline(rect, shape, radius, segments);
    // The inner radius shrinks by the width, so the band stays equally thick round the corners: 10
    // with a width of 4 gives 6.
    const std::vector<Vec2> inner =
        Outline(Inset(rect, width), shape, std::max(0.0f, radius - width), segments);
    const int n = static_cast<int>(outer.size());
    const int base = static_cast<int>(mesh.vertices.size());
    for (const Vec2 p : outer) mesh.vertices.push_back({transform.Apply(p), color, {}});
    for (const Vec2 p : inner) mesh.vertices.push_back({transform.Apply(p), color, {}});
    const auto addTriangle = [&mesh](int a, int b, int c) {
        const Vec2 pa = mesh.vertices[static_cast<std::size_t>(a)].position;
        const Vec2 pb = mesh.vertices[static_cast<std::size_t>(b)].position;
        const Vec2 pc = mesh.vertices[static_cast<std::size_t>(c)].position;
        // Coinciding points must stay in the vertex list to keep the pairing by index, so empty
        // triangles are left out here.
        if (pa == pb || pb == pc || pa == pc) return;
        for (const int index : {a, b, c}) mesh.indices.push_back(index);
    };
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        addTriangle(base + i, base + j, base + n + j);
        addTriangle(base + i, base + n + j, base + n + i);
    }
}

void AddRect(Mesh& mesh, const Rect& rect, Color color, const Affine2D& transform) {
    AddShape(mesh, rect, ImageShape::Rect, 0, {}, color, transform);
}

void AddRoundedRect(Mesh& mesh, const Rect& rect, float radius, Color color, const Affine2D& transform) {
    AddShape(mesh, rect, ImageShape::RoundedRect, radius, {}, color, transform);
}

void AddEllipse(Mesh& mesh, const Rect& bounds, Color color, const Affine2D& transform) {
    AddShape(mesh, bounds, ImageShape::Circle, 0, {}, color, transform);
}

void AddRing(Mesh& mesh, const Rect& bounds, float width, Color color, const Affine2D& transform) {
    AddBorder(mesh, bounds, ImageShape::Circle, 0, width, color, transform);
}

// Adds only the shape; the sprite itself is handed to the renderer by Mesh::Draw. A sprite of 64
// by 32 in a square of 100 is fitted to 100 by 50, set 25 down.
void AddSprite(Mesh& mesh, const Sprite& sprite, const Rect& rect, bool preserveAspect, Color color,
               const Affine2D& transform) {
    const bool fit = preserveAspect && sprite.width > 0 && sprite.height > 0;
    const Rect target =
        fit ? FitAspect(rect, static_cast<float>(sprite.width) / static_cast<float>(sprite.height)) : rect;
    AddShape(mesh, target, ImageShape::Rect, 0, {}, color, transform);
}

}  // namespace Shapes

}  // namespace Zorvik::Engine
