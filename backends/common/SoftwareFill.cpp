#include "backends/SoftwareFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Zorvik::Backends {

namespace {

using Engine::Vec2;
using Engine::Vertex;

// Coordinates beyond this are left to SDL, whose conversions to int then overflow.
constexpr float CoordinateLimit = 1 << 22;

std::int64_t FloorDiv(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

int SharedCount(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    int count = 0;
    for (const int index : a) count += index == b[0] || index == b[1] || index == b[2];
    return count;
}

// The vertex of the triangle at the top-left (side 1) or bottom-right (side -1) of the others, or -1.
int CornerOf(const std::array<Vec2, 3>& triangle, float side) {
    for (std::size_t k = 0; k < 3; ++k) {
        const Vec2 p = triangle[k] * side;
        const Vec2 q = triangle[(k + 1) % 3] * side;
        const Vec2 r = triangle[(k + 2) % 3] * side;
        if (p.x <= q.x && p.x <= r.x && p.y <= q.y && p.y <= r.y) return static_cast<int>(k);
    }
    return -1;
}

enum class PairShape { Triangles, Box, Unknown };

// Whether SDL could take two triangles with these four corners for a box: never without corners
// lined up both ways, as in most pairs of a fan, nor when the second triangle has no vertex at the
// top-left or none at the bottom-right of its others. Pairs with coinciding corners are not known.
PairShape ShapeOf(const std::array<Vec2, 4>& corners, const std::array<Vec2, 3>& second) {
    bool sameX = false;
    bool sameY = false;
    for (std::size_t a = 0; a < 4; ++a) {
        for (std::size_t b = a + 1; b < 4; ++b) {
            sameX = sameX || corners[a].x == corners[b].x;
            sameY = sameY || corners[a].y == corners[b].y;
        }
    }
    if (!sameX || !sameY) return PairShape::Triangles;
    for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t b = a + 1; b < 4; ++b)
            if (corners[a] == corners[b]) return PairShape::Unknown;
    if (CornerOf(second, 1) < 0 || CornerOf(second, -1) < 0) return PairShape::Triangles;
    return PairShape::Box;
}

struct Argb {
    std::uint32_t a, r, g, b;
};

Argb Split(std::uint32_t pixel) {
    return {pixel >> 24, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
}

std::uint32_t Join(Argb c) { return c.a << 24 | c.r << 16 | c.g << 8 | c.b; }

// Blending as SDL's blitter does it for the surface behind a triangle.
struct TriangleBlend {
    static std::uint32_t Channel(std::uint32_t source, std::uint32_t target, std::uint32_t alpha) {
        return ((source * alpha) >> 8) + ((target * (255 - alpha)) >> 8);
    }
    static std::uint32_t Alpha(std::uint32_t alpha, std::uint32_t target) {
        return Channel(255, target, alpha);
    }
};

// Blending as SDL's rectangle fill does it.
struct RectangleBlend {
    static std::uint32_t Channel(std::uint32_t source, std::uint32_t target, std::uint32_t alpha) {
        return source * alpha / 255 + target * (255 - alpha) / 255;
    }
    static std::uint32_t Alpha(std::uint32_t alpha, std::uint32_t target) {
        return alpha + target * (255 - alpha) / 255;
    }
};

template <class Blend>
std::uint32_t Blended(Argb source, std::uint32_t pixel) {
    const Argb target = Split(pixel);
    return Join({Blend::Alpha(source.a, target.a), Blend::Channel(source.r, target.r, source.a),
                 Blend::Channel(source.g, target.g, source.a), Blend::Channel(source.b, target.b, source.a)});
}

template <class Blend>
void PaintRects(SDL_Surface& surface, std::span<const SDL_Rect> rects, SDL_Color color) {
    if (color.a == 0) return;
    const Argb source{color.a, color.r, color.g, color.b};
    const std::uint32_t opaque = Join({255, color.r, color.g, color.b});
    for (const SDL_Rect& rect : rects) {
        const int left = std::max(rect.x, 0);
        const int right = std::min(rect.x + rect.w, surface.w);
        const int width = right - left;
        if (width <= 0) continue;
        for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.h, surface.h); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * surface.pitch) +
                        left;
            if (color.a == 255) {
                std::fill_n(row, width, opaque);
                continue;
            }
            for (int x = 0; x < width; ++x) row[x] = Blended<Blend>(source, row[x]);
        }
    }
}

// SDL's triangle code keeps one bit below the pixel, so that pixel centres are whole numbers.
constexpr int FixedPoint = 2;
// Beyond this SDL's products of fixed-point coordinates overflow its ints.
constexpr float ShadeLimit = 1 << 13;

std::int64_t CeilDiv(std::int64_t numerator, std::int64_t denominator) {
    return -FloorDiv(-numerator, denominator);
}

// A number over a fixed denominator, stepped without dividing: quotient and remainder.
struct Stepped {
    std::int64_t quotient = 0;
    std::int64_t remainder = 0;

    static Stepped Of(std::int64_t numerator, std::int64_t denominator) {
        const std::int64_t quotient = FloorDiv(numerator, denominator);
        return {quotient, numerator - quotient * denominator};
    }
    void Add(const Stepped& step, std::int64_t denominator) {
        quotient += step.quotient;
        remainder += step.remainder;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++quotient;
        }
    }
};

// The sprite's pixel at index, its bytes red first.
std::uint32_t Load(const std::uint8_t* rgba, std::size_t index) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, rgba + index * 4, 4);
    return pixel;
}

// Each byte of a and b mixed by weight out of 128 for b, rounded down: two bytes per multiplication,
// which stay apart as no product exceeds 16 bits.
std::uint32_t Mixed(std::uint32_t a, std::uint32_t b, int weight) {
    constexpr std::uint32_t Lanes = 0x00ff00ff;
    const auto w = static_cast<std::uint32_t>(weight);
    const std::uint32_t even = (((a & Lanes) * (128 - w) + (b & Lanes) * w) >> 7) & Lanes;
    const std::uint32_t odd = ((((a >> 8) & Lanes) * (128 - w) + ((b >> 8) & Lanes) * w) >> 7) & Lanes;
    return even | odd << 8;
}

}  // namespace

std::int64_t SoftwareFill::Cross(Point a, Point b, Point c) {
    return static_cast<std::int64_t>(b.x - a.x) * (c.y - a.y) -
           static_cast<std::int64_t>(b.y - a.y) * (c.x - a.x);
}

// An edge of a triangle turning clockwise on screen (turn 1) or against it (turn -1).
SoftwareFill::Edge SoftwareFill::MakeEdge(Point from, Point to, int turn) {
    const int winding = to.y < from.y ? turn : -turn;
    if (from.y < to.y) return {from.y, to.y, from.x, to.x, winding};
    return {to.y, from.y, to.x, from.x, winding};
}

bool SoftwareFill::Build(std::span<const Vertex> vertices, std::span<const int> indices,
                         const SDL_Rect& bounds) {
    rects_.clear();
    batches_.clear();
    edges_.clear();
    lastTriangleEdges_ = 0;
    bounds_ = bounds;
    for (const Vertex& v : vertices)
        if (!(std::abs(v.position.x) < CoordinateLimit && std::abs(v.position.y) < CoordinateLimit))
            return false;
    const std::span<const int> triangles = indices.first(indices.size() - indices.size() % 3);
    const auto size = static_cast<int>(vertices.size());
    for (const int index : triangles)
        if (index < 0 || index >= size) return true;
    if (!AddFan(vertices, triangles) && !AddTriangles(vertices, triangles)) return false;
    FlushTriangles();
    return true;
}

// The fan of a convex outline, as shapes are drawn, in a single pass over its outline. Fans with a
// pair that SDL might take for a rectangle or with triangles turning both ways take the general path.
bool SoftwareFill::AddFan(std::span<const Vertex> vertices, std::span<const int> indices) {
    const std::size_t triangles = indices.size() / 3;
    if (triangles < 2) return false;
    const int base = indices[0];
    for (std::size_t t = 0; t < triangles; ++t) {
        const int next = base + static_cast<int>(t) + 1;
        if (indices[3 * t] != base || indices[3 * t + 1] != next || indices[3 * t + 2] != next + 1)
            return false;
    }
    const std::span<const Vertex> outline = vertices.subspan(static_cast<std::size_t>(base), triangles + 2);
    const Vec2 apex = outline[0].position;
    for (std::size_t t = 1; t + 2 < outline.size(); ++t) {
        const Vec2 a = outline[t].position;
        const Vec2 b = outline[t + 1].position;
        const Vec2 c = outline[t + 2].position;
        if (ShapeOf({apex, a, b, c}, {apex, b, c}) != PairShape::Triangles) return false;
    }
    points_.clear();
    for (const Vertex& v : outline)
        points_.push_back({static_cast<int>(v.position.x), static_cast<int>(v.position.y)});
    int turn = 0;
    for (std::size_t t = 1; t + 1 < points_.size(); ++t) {
        const std::int64_t area = Cross(points_[0], points_[t], points_[t + 1]);
        const int sign = area > 0 ? 1 : area < 0 ? -1 : 0;
        if (sign != 0 && turn != 0 && sign != turn) return false;
        if (sign != 0) turn = sign;
    }
    if (turn == 0) return true;
    // Edges of triangles turning against the clock on screen run the other way once they are turned.
    for (std::size_t k = 0; k < points_.size(); ++k) {
        const Point from = points_[k];
        const Point to = points_[(k + 1) % points_.size()];
        if (from.y != to.y) edges_.push_back(MakeEdge(from, to, turn));
    }
    return true;
}

// SDL looks at each triangle together with the one before it that it has not drawn yet.
bool SoftwareFill::AddTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    Triangle pending{};
    bool hasPending = false;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Triangle current{indices[i], indices[i + 1], indices[i + 2]};
        if (current[0] == current[1] || current[1] == current[2] || current[0] == current[2]) return false;
        if (hasPending) {
            const int shared = SharedCount(pending, current);
            if (shared == 3) return false;
            SDL_Rect rect{};
            const PairKind kind =
                shared == 2 ? ClassifyPair(vertices, pending, current, rect) : PairKind::Triangles;
            if (kind == PairKind::Unknown) return false;
            if (kind == PairKind::Rectangle) {
                AddPairRect(rect);
                hasPending = false;
                continue;
            }
            AddTriangle(vertices, pending);
        }
        pending = current;
        hasPending = true;
    }
    if (hasPending) AddTriangle(vertices, pending);
    return true;
}

// SDL fills two triangles as one rectangle A..B when the second has a vertex A at the top-left of
// its others and one B at their bottom-right, and both its third vertex and the first vertex of the
// first triangle that is neither A nor B lie on the other corners of that box. Pairs with coinciding
// corners are left to SDL.
SoftwareFill::PairKind SoftwareFill::ClassifyPair(std::span<const Vertex> vertices, const Triangle& first,
                                                  const Triangle& second, SDL_Rect& rect) {
    const auto at = [&](int index) { return vertices[static_cast<std::size_t>(index)].position; };
    std::array<Vec2, 4> corners{at(first[0]), at(first[1]), at(first[2]), {}};
    for (const int index : second)
        if (index != first[0] && index != first[1] && index != first[2]) corners[3] = at(index);
    const std::array<Vec2, 3> last{at(second[0]), at(second[1]), at(second[2])};
    const PairShape shape = ShapeOf(corners, last);
    if (shape != PairShape::Box) return shape == PairShape::Unknown ? PairKind::Unknown : PairKind::Triangles;
    const int topLeft = second[static_cast<std::size_t>(CornerOf(last, 1))];
    const int bottomRight = second[static_cast<std::size_t>(CornerOf(last, -1))];
    const auto other = [&](const Triangle& t) {
        for (const int index : t)
            if (index != topLeft && index != bottomRight) return index;
        return t[2];
    };
    const Vec2 low = at(topLeft);
    const Vec2 high = at(bottomRight);
    const auto onCorner = [&](Vec2 p) {
        return (p.x == low.x && p.y == high.y) || (p.x == high.x && p.y == low.y);
    };
    if (!onCorner(at(other(second))) || !onCorner(at(other(first)))) return PairKind::Triangles;
    const float width = high.x - low.x;
    const float height = high.y - low.y;
    // SDL draws nothing for a flat rectangle, but still takes both triangles as drawn.
    rect = {};
    if (width != 0 && height != 0)
        rect = {static_cast<int>(low.x), static_cast<int>(low.y), std::max(static_cast<int>(width), 1),
                std::max(static_cast<int>(height), 1)};
    return PairKind::Rectangle;
}

// Pixels where a rectangle and a triangle overlap are blended in SDL's order, so the triangles before
// a rectangle are scanned before it.
void SoftwareFill::AddPairRect(const SDL_Rect& rect) {
    FlushTriangles();
    SDL_Rect visible{};
    if (!SDL_IntersectRect(&rect, &bounds_, &visible)) return;
    batches_.push_back({rects_.size(), rects_.size() + 1, true});
    rects_.push_back(visible);
}

void SoftwareFill::FlushTriangles() {
    const std::size_t begin = rects_.size();
    Scan(bounds_);
    edges_.clear();
    lastTriangleEdges_ = 0;
    if (rects_.size() > begin) batches_.push_back({begin, rects_.size(), false});
}

void SoftwareFill::AddTriangle(std::span<const Vertex> vertices, const Triangle& triangle) {
    std::array<Point, 3> p{};
    for (std::size_t k = 0; k < 3; ++k) {
        const Vec2 v = vertices[static_cast<std::size_t>(triangle[k])].position;
        p[k] = {static_cast<int>(v.x), static_cast<int>(v.y)};
    }
    const std::int64_t area = Cross(p[0], p[1], p[2]);
    if (area == 0) return;
    // Turned clockwise on screen, so that edges running up are left edges.
    if (area < 0) std::swap(p[1], p[2]);
    const std::size_t own = edges_.size();
    const std::size_t previous = own - lastTriangleEdges_;
    AddEdge(p[0], p[1], previous, own);
    AddEdge(p[1], p[2], previous, own);
    AddEdge(p[2], p[0], previous, own);
    lastTriangleEdges_ = edges_.size() - own;
}

// The edge that a triangle shares with the one before it, as in a fan, is left of one and right of
// the other: dropping both leaves the outline, which is all the scan needs, and spares it rows.
void SoftwareFill::AddEdge(Point from, Point to, std::size_t previous, std::size_t own) {
    if (from.y == to.y) return;
    const Edge edge = MakeEdge(from, to, 1);
    for (std::size_t k = previous; k < own; ++k) {
        Edge& other = edges_[k];
        if (other.winding == -edge.winding && other.top == edge.top && other.bottom == edge.bottom &&
            other.xTop == edge.xTop && other.xBottom == edge.xBottom) {
            other.winding = 0;
            return;
        }
    }
    edges_.push_back(edge);
}

void SoftwareFill::Scan(const SDL_Rect& bounds) {
    if (edges_.empty()) return;
    int top = bounds.y + bounds.h;
    int bottom = bounds.y;
    for (const Edge& e : edges_) {
        if (e.winding == 0) continue;
        top = std::min(top, e.top);
        bottom = std::max(bottom, e.bottom);
    }
    top = std::max(top, bounds.y);
    bottom = std::min(bottom, bounds.y + bounds.h);
    if (top >= bottom) return;
    const auto rows = static_cast<std::size_t>(bottom - top);

    // Rows whose centres an edge crosses lie from its top row to the one above its bottom row.
    // rowOffsets_ holds first how the number of crossings changes from row to row, then where each
    // row's crossings start, and once they are placed, where each row's crossings end.
    rowOffsets_.assign(rows + 1, 0);
    for (const Edge& e : edges_) {
        const int first = std::max(e.top, top);
        const int last = std::min(e.bottom, bottom);
        if (first >= last || e.winding == 0) continue;
        ++rowOffsets_[static_cast<std::size_t>(first - top)];
        --rowOffsets_[static_cast<std::size_t>(last - top)];
    }
    int running = 0;
    int total = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        running += rowOffsets_[r];
        rowOffsets_[r] = total;
        total += running;
    }
    crossings_.resize(static_cast<std::size_t>(total));
    for (const Edge& e : edges_) {
        const int first = std::max(e.top, top);
        const int last = std::min(e.bottom, bottom);
        if (first >= last || e.winding == 0) continue;
        // Where the edge meets the row centre, less half a pixel, is numerator / (2 * dy), whose
        // ceiling is the first pixel at or right of the edge; kept as quotient and remainder from
        // row to row.
        const std::int64_t dy = e.bottom - e.top;
        const std::int64_t dx = e.xBottom - e.xTop;
        const std::int64_t denominator = 2 * dy;
        const std::int64_t numerator = (2 * static_cast<std::int64_t>(e.xTop) - 1) * dy +
                                       (2 * static_cast<std::int64_t>(first - e.top) + 1) * dx;
        std::int64_t quotient = FloorDiv(numerator, denominator);
        std::int64_t remainder = numerator - quotient * denominator;
        const std::int64_t stepQuotient = FloorDiv(2 * dx, denominator);
        const std::int64_t stepRemainder = 2 * dx - stepQuotient * denominator;
        for (int row = first; row < last; ++row) {
            const auto slot = static_cast<std::size_t>(rowOffsets_[static_cast<std::size_t>(row - top)]++);
            crossings_[slot] = {static_cast<int>(quotient + (remainder > 0 ? 1 : 0)), e.winding};
            quotient += stepQuotient;
            remainder += stepRemainder;
            if (remainder >= denominator) {
                remainder -= denominator;
                ++quotient;
            }
        }
    }
    previousRow_ = top - 2;
    int begin = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        const int end = rowOffsets_[r];
        ScanRow(top + static_cast<int>(r),
                std::span(crossings_)
                    .subspan(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)),
                bounds);
        begin = end;
    }
}

void SoftwareFill::ScanRow(int row, std::span<Crossing> crossings, const SDL_Rect& bounds) {
    // Mostly two or four crossings, which an insertion sort orders fastest.
    constexpr std::size_t FewCrossings = 16;
    if (crossings.size() > FewCrossings) {
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    } else {
        for (std::size_t i = 1; i < crossings.size(); ++i)
            for (std::size_t j = i; j > 0 && crossings[j].x < crossings[j - 1].x; --j)
                std::swap(crossings[j], crossings[j - 1]);
    }
    runs_.clear();
    const int left = bounds.x;
    const int right = bounds.x + bounds.w;
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].winding;
        const int from = std::max(crossings[i].x, left);
        const int to = std::min(crossings[i + 1].x, right);
        if (winding <= 0 || from >= to) continue;
        if (!runs_.empty() && runs_.back().right == from && runs_.back().count == winding)
            runs_.back().right = to;
        else
            runs_.push_back({from, to, winding});
    }
    if (runs_.empty()) {
        previousRow_ = row - 2;
        return;
    }
    // Rows alike from top to bottom, as in most of a rectangle, become one taller rectangle.
    if (previousRow_ == row - 1 && runs_ == previousRuns_) {
        for (std::size_t k = previousFirstRect_; k < rects_.size(); ++k) ++rects_[k].h;
        previousRow_ = row;
        return;
    }
    previousFirstRect_ = rects_.size();
    for (const Run& run : runs_)
        for (int k = 0; k < run.count; ++k) rects_.push_back({run.left, row, run.right - run.left, 1});
    previousRuns_.swap(runs_);
    previousRow_ = row;
}

bool SoftwareFill::Shade(SDL_Surface& surface, std::span<const SDL_Vertex> vertices,
                         std::span<const int> indices, const SDL_Rect& bounds) {
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (const SDL_Vertex& v : vertices)
        if (!(std::abs(v.position.x) < ShadeLimit && std::abs(v.position.y) < ShadeLimit)) return false;
    const std::span<const int> triangles = indices.first(indices.size() - indices.size() % 3);
    const auto size = static_cast<int>(vertices.size());
    for (const int index : triangles)
        if (index < 0 || index >= size) return true;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const Triangle current{triangles[i], triangles[i + 1], triangles[i + 2]};
        if (current[0] == current[1] || current[1] == current[2] || current[0] == current[2]) return false;
        if (i > 0 &&
            PairedLikeARectangle(vertices, {triangles[i - 3], triangles[i - 2], triangles[i - 1]}, current))
            return false;
    }
    const bool locked = SDL_MUSTLOCK(&surface);
    if (locked && SDL_LockSurface(&surface) != 0) return false;
    for (std::size_t i = 0; i < triangles.size(); i += 3)
        ShadeTriangle(surface, vertices, {triangles[i], triangles[i + 1], triangles[i + 2]}, bounds);
    if (locked) SDL_UnlockSurface(&surface);
    return true;
}

// SDL takes only pairs of one colour for rectangles.
bool SoftwareFill::PairedLikeARectangle(std::span<const SDL_Vertex> vertices, const Triangle& first,
                                        const Triangle& second) {
    const int shared = SharedCount(first, second);
    if (shared < 2) return false;
    if (shared == 3) return true;
    const SDL_Color color = vertices[static_cast<std::size_t>(first[0])].color;
    const auto sameColor = [&](int index) {
        const SDL_Color c = vertices[static_cast<std::size_t>(index)].color;
        return c.r == color.r && c.g == color.g && c.b == color.b && c.a == color.a;
    };
    if (!std::all_of(first.begin(), first.end(), sameColor) ||
        !std::all_of(second.begin(), second.end(), sameColor))
        return false;
    const auto at = [&](int index) {
        const SDL_FPoint p = vertices[static_cast<std::size_t>(index)].position;
        return Vec2{p.x, p.y};
    };
    std::array<Vec2, 4> corners{at(first[0]), at(first[1]), at(first[2]), {}};
    for (const int index : second)
        if (index != first[0] && index != first[1] && index != first[2]) corners[3] = at(index);
    return ShapeOf(corners, {at(second[0]), at(second[1]), at(second[2])}) != PairShape::Triangles;
}

// As SDL does it: barycentric weights from edge functions at pixel centres, a pixel drawn when none
// is negative (nor zero off a top or left edge), each channel the weighted sum of the corners'
// divided by the area, rounded down, then blended as its blitter blends. Each row's span comes
// from the edges' bounds rather than from testing every pixel of the bounding box.
void SoftwareFill::ShadeTriangle(SDL_Surface& surface, std::span<const SDL_Vertex> vertices,
                                 const Triangle& triangle, const SDL_Rect& bounds) {
    std::array<Point, 3> p{};
    // Alpha, red, green and blue of each corner.
    std::array<std::array<std::int64_t, 4>, 3> colors{};
    for (std::size_t k = 0; k < 3; ++k) {
        const SDL_Vertex& v = vertices[static_cast<std::size_t>(triangle[k])];
        p[k] = {static_cast<int>(v.position.x) * FixedPoint, static_cast<int>(v.position.y) * FixedPoint};
        colors[k] = {v.color.a, v.color.r, v.color.g, v.color.b};
    }
    std::int64_t area = Cross(p[0], p[1], p[2]);
    if (area == 0) return;
    const bool clockwise = area > 0;
    area = std::abs(area);
    const std::int64_t sign = clockwise ? 1 : -1;

    const auto [minX, maxX] = std::minmax({p[0].x, p[1].x, p[2].x});
    const auto [minY, maxY] = std::minmax({p[0].y, p[1].y, p[2].y});
    const int left = std::max({minX / FixedPoint, bounds.x, 0});
    const int top = std::max({minY / FixedPoint, bounds.y, 0});
    const int right = std::min({maxX / FixedPoint, bounds.x + bounds.w, surface.w});
    const int bottom = std::min({maxY / FixedPoint, bounds.y + bounds.h, surface.h});
    if (left >= right || top >= bottom) return;

    // The weight of corner k comes from the edge opposite it; at is its value at pixel left of the
    // row being drawn.
    struct Weight {
        std::int64_t at = 0;
        std::int64_t stepX = 0;
        std::int64_t stepY = 0;
        std::int64_t bias = 0;
    };
    const Point firstCentre{left * FixedPoint + FixedPoint / 2, top * FixedPoint + FixedPoint / 2};
    std::array<Weight, 3> weights{};
    for (std::size_t k = 0; k < 3; ++k) {
        Point a = p[(k + 1) % 3];
        Point b = p[(k + 2) % 3];
        weights[k] = {sign * Cross(a, b, firstCentre), sign * (a.y - b.y) * FixedPoint,
                      sign * (b.x - a.x) * FixedPoint, 0};
        if (!clockwise) std::swap(a, b);
        const bool topLeft = (a.y == b.y && a.x < b.x) || b.y < a.y;
        weights[k].bias = topLeft ? 0 : -1;
    }
    // Per channel, the weighted sum over the area at the span's first pixel and its step per pixel.
    std::array<Stepped, 4> value{};
    std::array<Stepped, 4> step{};

    for (int y = top; y < bottom; ++y) {
        int from = left;
        int to = right;
        for (const Weight& w : weights) {
            const std::int64_t atLeft = w.at + w.bias;
            if (w.stepX > 0)
                from = static_cast<int>(std::max<std::int64_t>(from, left + CeilDiv(-atLeft, w.stepX)));
            else if (w.stepX < 0)
                to = static_cast<int>(std::min<std::int64_t>(to, left + FloorDiv(atLeft, -w.stepX) + 1));
            else if (atLeft < 0)
                to = from;
        }
        if (from < to) {
            for (std::size_t c = 0; c < 4; ++c) {
                std::int64_t sum = 0;
                std::int64_t sumStep = 0;
                for (std::size_t k = 0; k < 3; ++k) {
                    sum += (weights[k].at + weights[k].stepX * (from - left)) * colors[k][c];
                    sumStep += weights[k].stepX * colors[k][c];
                }
                value[c] = Stepped::Of(sum, area);
                step[c] = Stepped::Of(sumStep, area);
            }
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * surface.pitch);
            // Neighbours mostly blend the same colour into the same one, as over a gradient.
            std::uint32_t lastSource = 0;
            std::uint32_t lastTarget = 0;
            std::uint32_t lastBlend = 0;
            for (int x = from; x < to; ++x) {
                const Argb source{static_cast<std::uint32_t>(value[0].quotient),
                                  static_cast<std::uint32_t>(value[1].quotient),
                                  static_cast<std::uint32_t>(value[2].quotient),
                                  static_cast<std::uint32_t>(value[3].quotient)};
                for (std::size_t c = 0; c < 4; ++c) value[c].Add(step[c], area);
                if (source.a == 0) continue;
                const std::uint32_t packed = Join(source);
                if (source.a == 255) {
                    row[x] = packed;
                    continue;
                }
                if (packed != lastSource || row[x] != lastTarget) {
                    lastSource = packed;
                    lastTarget = row[x];
                    lastBlend = Blended<TriangleBlend>(source, row[x]);
                }
                row[x] = lastBlend;
            }
        }
        for (Weight& w : weights) w.at += w.stepY;
    }
}

// As SDL_SoftStretchLinear does it: the centre of target pixel i lies at (i + 0.5) * source / target
// - 0.5 in source pixels, in 16.16 fixed point, mixed with a weight of 7 bits; before the first and
// past the last source pixel the edge one is taken whole, the last one as the whole of the second.
void SoftwareFill::Stretch(int source, int target, std::vector<Sample>& samples) {
    constexpr std::int64_t One = 1 << 16;
    constexpr int WeightBits = 7;
    const std::int64_t step = (static_cast<std::int64_t>(source) << 16) / target;
    std::int64_t at = ((step * (One / 2) + One / 2) >> 16) - One / 2;
    samples.resize(static_cast<std::size_t>(target));
    for (Sample& sample : samples) {
        const auto index = static_cast<int>(at >> 16);
        if (at < 0)
            sample = {0, 0};
        else if (index > source - 2)
            sample = {source - 2, 1 << WeightBits};
        else
            sample = {index, static_cast<int>((at >> (16 - WeightBits)) & ((1 << WeightBits) - 1))};
        at += step;
    }
}

SoftwareFill::Art SoftwareFill::ArtOf(const Engine::Sprite& sprite) {
    if (sprite.width < 2 || sprite.height < 2) return Art::Other;
    const auto width = static_cast<std::size_t>(sprite.width);
    const auto count = width * static_cast<std::size_t>(sprite.height);
    const std::uint8_t* source = sprite.rgba.data();
    bool rows = true;
    for (std::size_t row = 0; row < count && rows; row += width) {
        const std::uint32_t first = Load(source, row);
        for (std::size_t x = 1; x < width && rows; ++x) rows = Load(source, row + x) == first;
    }
    if (rows) return Art::Rows;
    constexpr std::uint32_t Rgb = 0x00ffffff;
    for (std::size_t i = 1; i < count; ++i)
        if ((Load(source, i) & Rgb) != (Load(source, 0) & Rgb)) return Art::Other;
    return Art::Glow;
}

bool SoftwareFill::Copy(SDL_Surface& surface, const Engine::Sprite& sprite, Art art, const SDL_Rect& dst,
                        SDL_Color tint, bool blend, const SDL_Rect& bounds) {
    // SDL copies smaller glows faster itself.
    const bool bigGlow = blend && dst.w >= 2 * sprite.width && dst.h >= 2 * sprite.height;
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888 || art == Art::Other ||
        (art == Art::Glow && !bigGlow))
        return false;
    if (dst.w <= 0 || dst.h <= 0) return true;
    const SDL_Rect whole{0, 0, surface.w, surface.h};
    SDL_Rect visible{};
    const bool stretched = dst.w != sprite.width || dst.h != sprite.height;
    const bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= surface.w && dst.y + dst.h <= surface.h;
    if (!SDL_IntersectRect(&dst, &bounds, &visible) || !SDL_IntersectRect(&visible, &whole, &visible))
        return true;
    if (stretched && inside && !SDL_RectEquals(&visible, &dst)) return false;
    const bool locked = SDL_MUSTLOCK(&surface);
    if (locked && SDL_LockSurface(&surface) != 0) return false;
    if (art == Art::Rows)
        CopyRows(surface, sprite, dst, tint, blend, visible);
    else
        CopyGlow(surface, sprite, dst, tint, visible);
    if (locked) SDL_UnlockSurface(&surface);
    return true;
}

void SoftwareFill::CopyRows(SDL_Surface& surface, const Engine::Sprite& sprite, const SDL_Rect& dst,
                            SDL_Color tint, bool blend, const SDL_Rect& visible) {
    const auto width = static_cast<std::size_t>(sprite.width);
    const std::uint8_t* source = sprite.rgba.data();
    Stretch(sprite.height, dst.h, rows_);
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        const Sample& row = rows_[static_cast<std::size_t>(y - dst.y)];
        const std::size_t upper = static_cast<std::size_t>(row.first) * width;
        // Bytes as in memory, red lowest, then the tint as SDL's blitters apply it.
        const std::uint32_t rgba = Mixed(Load(source, upper), Load(source, upper + width), row.weight);
        const Argb color{(rgba >> 24) * tint.a / 255u, (rgba & 0xff) * tint.r / 255u,
                         ((rgba >> 8) & 0xff) * tint.g / 255u, ((rgba >> 16) & 0xff) * tint.b / 255u};
        auto* pixels = Row(surface, y) + visible.x;
        if (!blend)
            std::fill_n(pixels, visible.w, Join(color));
        else if (color.a != 0)
            for (int x = 0; x < visible.w; ++x) pixels[x] = Blended<RectangleBlend>(color, pixels[x]);
    }
}

// Only the alpha is mixed; the colour's share of each blend is looked up by the tinted alpha.
void SoftwareFill::CopyGlow(SDL_Surface& surface, const Engine::Sprite& sprite, const SDL_Rect& dst,
                            SDL_Color tint, const SDL_Rect& visible) {
    const auto width = static_cast<std::size_t>(sprite.width);
    const std::uint8_t* source = sprite.rgba.data();
    Stretch(sprite.width, dst.w, columns_);
    Stretch(sprite.height, dst.h, rows_);
    const std::array<std::uint32_t, 3> color{source[0] * tint.r / 255u, source[1] * tint.g / 255u,
                                             source[2] * tint.b / 255u};
    std::array<std::uint8_t, 256> tinted{};
    std::array<std::array<std::uint32_t, 256>, 3> share{};
    for (std::uint32_t a = 0; a < 256; ++a) {
        tinted[a] = static_cast<std::uint8_t>(a * tint.a / 255);
        for (std::size_t c = 0; c < 3; ++c) share[c][a] = color[c] * a / 255;
    }
    alphas_.resize(width);
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        const Sample& row = rows_[static_cast<std::size_t>(y - dst.y)];
        const std::uint8_t* upper = source + static_cast<std::size_t>(row.first) * width * 4 + 3;
        const std::uint8_t* lower = upper + width * 4;
        for (std::size_t i = 0; i < width; ++i)
            alphas_[i] = static_cast<std::uint8_t>(
                ((128 - row.weight) * upper[i * 4] + row.weight * lower[i * 4]) >> 7);
        std::uint32_t* pixels = Row(surface, y);
        // Neighbours mostly blend the same alpha into the same colour, as over a gradient.
        std::uint32_t lastAlpha = 0;
        std::uint32_t lastTarget = 0;
        std::uint32_t lastBlend = 0;
        for (int x = visible.x; x < visible.x + visible.w; ++x) {
            const Sample& column = columns_[static_cast<std::size_t>(x - dst.x)];
            const auto at = static_cast<std::size_t>(column.first);
            const std::uint32_t mixed = ((128 - static_cast<std::uint32_t>(column.weight)) * alphas_[at] +
                                         static_cast<std::uint32_t>(column.weight) * alphas_[at + 1]) >>
                                        7;
            const std::uint32_t a = tinted[mixed];
            if (a == 0) continue;
            if (a != lastAlpha || pixels[x] != lastTarget) {
                lastAlpha = a;
                lastTarget = pixels[x];
                const Argb target = Split(pixels[x]);
                lastBlend = Join({a + target.a * (255 - a) / 255, share[0][a] + target.r * (255 - a) / 255,
                                  share[1][a] + target.g * (255 - a) / 255,
                                  share[2][a] + target.b * (255 - a) / 255});
            }
            pixels[x] = lastBlend;
        }
    }
}

std::uint32_t* SoftwareFill::Row(SDL_Surface& surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

bool SoftwareFill::Clear(SDL_Surface& surface, SDL_Color color) {
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const bool locked = SDL_MUSTLOCK(&surface);
    if (locked && SDL_LockSurface(&surface) != 0) return false;
    const std::uint32_t pixel = Join({color.a, color.r, color.g, color.b});
    for (int y = 0; y < surface.h; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * surface.pitch),
                    surface.w, pixel);
    if (locked) SDL_UnlockSurface(&surface);
    return true;
}

bool SoftwareFill::Paint(SDL_Surface& surface, SDL_Color color) const {
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const bool locked = SDL_MUSTLOCK(&surface);
    if (locked && SDL_LockSurface(&surface) != 0) return false;
    for (const Batch& batch : batches_) {
        const std::span<const SDL_Rect> rects =
            std::span(rects_).subspan(batch.begin, batch.end - batch.begin);
        if (batch.rectangle)
            PaintRects<RectangleBlend>(surface, rects, color);
        else
            PaintRects<TriangleBlend>(surface, rects, color);
    }
    if (locked) SDL_UnlockSurface(&surface);
    return true;
}

}  // namespace Zorvik::Backends
