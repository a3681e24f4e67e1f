#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Renderer.h"

namespace Zorvik::Backends {

// SDL's software renderer draws every triangle of SDL_RenderGeometry through a temporary surface the
// size of the triangle's bounding box, which makes the thin fan triangles of round shapes slow. For a
// mesh of one colour without a texture this finds the same pixels as rectangles, by the rules that
// renderer follows: vertices are truncated to whole pixels, a pixel is covered when its centre lies
// inside a triangle or on the triangle's left edge, and two consecutive triangles spanning an
// axis-aligned rectangle are filled the way SDL_RenderFillRectF fills that rectangle. Paint then
// blends them into a surface as SDL would. Triangles whose corners differ in colour are shaded
// straight into a surface, row span by row span instead of over each triangle's bounding box.
class SoftwareFill {
public:
    // False for a mesh whose pixels are not known here, which SDL must then draw itself. Indices
    // outside the vertices draw nothing, as in SDL. Only pixels inside bounds are produced.
    bool Build(std::span<const Engine::Vertex> vertices, std::span<const int> indices,
               const SDL_Rect& bounds);
    // The pixels in SDL's order. One covered n times lies in n rectangles, as SDL blends it n times.
    std::span<const SDL_Rect> Rects() const { return rects_; }
    // Blends the pixels found into an ARGB8888 surface with SDL's arithmetic for triangles and for
    // rectangles; false, drawing nothing, for another pixel format.
    bool Paint(SDL_Surface& surface, SDL_Color color) const;
    // Blends the triangles into an ARGB8888 surface one after the other, each pixel of the colour SDL
    // interpolates between the truncated corners. False, drawing nothing, for another pixel format,
    // for coordinates SDL's arithmetic overflows on, and for a pair of triangles SDL might take for a
    // rectangle. Indices outside the vertices draw nothing. Only pixels inside bounds are drawn.
    static bool Shade(SDL_Surface& surface, std::span<const SDL_Vertex> vertices,
                      std::span<const int> indices, const SDL_Rect& bounds);
    // Sprites copied here: painted gradients, every row of one colour, and painted glows, of one
    // colour but for their alpha.
    enum class Art { Rows, Glow, Other };
    static Art ArtOf(const Engine::Sprite& sprite);
    // Copies a sprite of the given art stretched over dst into an ARGB8888 surface as SDL's software
    // renderer copies a texture of linear scaling: each pixel mixed from four of the sprite's as
    // SDL_SoftStretchLinear mixes them, tinted, then blended or, without blend, stored. Only pixels
    // inside bounds are drawn. False, drawing nothing, for another pixel format, other art, a glow not
    // blended or stretched to less than twice its size, and a stretched sprite that bounds cut inside the
    // surface, of which SDL stretches only a part.
    bool Copy(SDL_Surface& surface, const Engine::Sprite& sprite, Art art, const SDL_Rect& dst,
              SDL_Color tint, bool blend, const SDL_Rect& bounds);
    // Sets every pixel of an ARGB8888 surface, as SDL_RenderClear does but with plain stores,
    // which SDL's streaming ones are slower than for a surface that is drawn on right after.
    static bool Clear(SDL_Surface& surface, SDL_Color color);

private:
    using Triangle = std::array<int, 3>;
    enum class PairKind { Triangles, Rectangle, Unknown };
    // A vertex truncated to whole pixels.
    struct Point {
        int x = 0;
        int y = 0;
    };
    struct Edge {
        int top = 0;  // rows of the end points, top < bottom
        int bottom = 0;
        int xTop = 0;
        int xBottom = 0;
        int winding = 0;  // +1 on the left side of a triangle, -1 on its right side
    };
    struct Crossing {
        int x = 0;  // first pixel whose centre is not left of the edge
        int winding = 0;
    };
    struct Batch {
        std::size_t begin = 0;  // into rects_
        std::size_t end = 0;
        bool rectangle = false;  // a pair of triangles filled as a rectangle, blended as SDL fills do
    };
    // Where a stretch takes a target pixel from: mixed from source pixels first and first + 1, the
    // weight of the second out of 128.
    struct Sample {
        int first = 0;
        int weight = 0;
    };
    struct Run {
        int left = 0;
        int right = 0;
        int count = 0;
        bool operator==(const Run&) const = default;
    };

    static std::int64_t Cross(Point a, Point b, Point c);
    static bool PairedLikeARectangle(std::span<const SDL_Vertex> vertices, const Triangle& first,
                                     const Triangle& second);
    static void Stretch(int source, int target, std::vector<Sample>& samples);
    static std::uint32_t* Row(SDL_Surface& surface, int y);
    void CopyRows(SDL_Surface& surface, const Engine::Sprite& sprite, const SDL_Rect& dst, SDL_Color tint,
                  bool blend, const SDL_Rect& visible);
    void CopyGlow(SDL_Surface& surface, const Engine::Sprite& sprite, const SDL_Rect& dst, SDL_Color tint,
                  const SDL_Rect& visible);
    static void ShadeTriangle(SDL_Surface& surface, std::span<const SDL_Vertex> vertices,
                              const Triangle& triangle, const SDL_Rect& bounds);
    static Edge MakeEdge(Point from, Point to, int turn);
    PairKind ClassifyPair(std::span<const Engine::Vertex> vertices, const Triangle& first,
                          const Triangle& second, SDL_Rect& rect);
    void AddPairRect(const SDL_Rect& rect);
    void FlushTriangles();
    bool AddFan(std::span<const Engine::Vertex> vertices, std::span<const int> indices);
    bool AddTriangles(std::span<const Engine::Vertex> vertices, std::span<const int> indices);
    void AddTriangle(std::span<const Engine::Vertex> vertices, const Triangle& triangle);
    void AddEdge(Point from, Point to, std::size_t previous, std::size_t own);
    void Scan(const SDL_Rect& bounds);
    void ScanRow(int row, std::span<Crossing> crossings, const SDL_Rect& bounds);

    std::vector<Point> points_;
    std::vector<Edge> edges_;
    std::vector<int> rowOffsets_;
    std::vector<Crossing> crossings_;
    std::vector<Run> runs_;
    std::vector<Run> previousRuns_;
    std::vector<SDL_Rect> rects_;
    std::vector<Batch> batches_;
    std::vector<Sample> columns_;
    std::vector<Sample> rows_;
    std::vector<std::uint8_t> alphas_;
    SDL_Rect bounds_{};
    std::size_t lastTriangleEdges_ = 0;
    std::size_t previousFirstRect_ = 0;
    int previousRow_ = 0;
};

}  // namespace Zorvik::Backends
