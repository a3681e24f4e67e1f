#pragma once

#include <span>
#include <vector>

#include "engine/Renderer.h"

namespace Zorvik::Engine {

enum class ImageShape { Rect, RoundedRect, Circle };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Which part of a shape is shown. Horizontal origin: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: 0 bottom, 1 right, 2 top, 3 left, sweeping clockwise on screen or against it.
struct ShapeFill {
    FillMethod method = FillMethod::None;
    int origin = 0;
    bool clockwise = true;
    float amount = 1;
};

// Triangles collected for one DrawTriangles call.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    bool Empty() const { return indices.empty(); }
    void Clear();
    void Draw(IRenderer& renderer, const Sprite* sprite = nullptr) const;
};

// Geometry for the drawn widgets. Rectangles are in an object's local space (0,0 its top-left) and
// transform maps them to the screen, so rotation and scale apply; uv spans the given uvRect.
namespace Shapes {

// Corner segments for a quarter circle of the given radius that looks smooth at the given scale.
int QuarterSegments(float radius, float scale);
// Convex outline, clockwise on screen. Rounded rects give 4 * (segments + 1) points whatever the radius,
// ellipses 4 * segments, rects 4.
std::vector<Vec2> Outline(const Rect& rect, ImageShape shape, float cornerRadius, int segments);
// Keeps the side of the line through point whose normal n satisfies dot(n, p - point) >= 0.
std::vector<Vec2> ClipHalfPlane(std::span<const Vec2> polygon, Vec2 point, Vec2 normal);
// The largest rectangle of the given width:height ratio centred in rect.
Rect FitAspect(const Rect& rect, float aspect);

// A fan of triangles over the polygon. A point landing on the one before it on screen is left out.
void AddConvex(Mesh& mesh, std::span<const Vec2> polygon, Color color, const Affine2D& transform,
               const Rect& uvRect);
void AddShape(Mesh& mesh, const Rect& rect, ImageShape shape, float cornerRadius, const ShapeFill& fill,
              Color color, const Affine2D& transform);
// A stroke of the given width just inside the shape's edge, without triangles that have no area.
void AddBorder(Mesh& mesh, const Rect& rect, ImageShape shape, float cornerRadius, float width, Color color,
               const Affine2D& transform);

void AddRect(Mesh& mesh, const Rect& rect, Color color, const Affine2D& transform);
void AddRoundedRect(Mesh& mesh, const Rect& rect, float radius, Color color, const Affine2D& transform);
void AddEllipse(Mesh& mesh, const Rect& bounds, Color color, const Affine2D& transform);
void AddRing(Mesh& mesh, const Rect& bounds, float width, Color color, const Affine2D& transform);
// A textured quad showing the whole sprite in rect, or fitted inside it keeping the sprite's shape.
void AddSprite(Mesh& mesh, const Sprite& sprite, const Rect& rect, bool preserveAspect, Color color,
               const Affine2D& transform);

}  // namespace Shapes

}  // namespace Zorvik::Engine
