#include "engine/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace Zorvik::Engine::SpriteFactory {

namespace {

constexpr int MaxSide = 4096;
constexpr float Pi = std::numbers::pi_v<float>;

int ClampSide(int side) { return std::clamp(side, 1, MaxSide); }

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// A pixel whose distance is this much past the half-pixel ramp is certainly wholly in or out, float
// rounding included.
constexpr float SkipMargin = 0.05f;

// Fills a sprite from a signed distance (negative inside) measured at each pixel centre; a one-pixel
// ramp across the edge gives the anti-aliasing. The distance changes by at most one per pixel, so a
// pixel that lies d away from the ramp vouches for the d pixels after it in its row: they are filled or
// left clear without being measured, and only pixels near an edge are.
template <class Distance>
SpritePtr Render(std::string name, int width, int height, Color color, const Distance& distance) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = width;
    sprite->height = height;
    sprite->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b);
    const std::uint8_t solid = ToByte(color.a);
    std::uint8_t* pixel = sprite->rgba.data();
    for (int y = 0; y < height; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = 0; x < width;) {
            const float d = distance(static_cast<float>(x) + 0.5f, py);
            const float past = std::abs(d) - 0.5f - SkipMargin;
            const int run = 1 + (past > 0 ? static_cast<int>(std::min(past, static_cast<float>(width))) : 0);
            const int end = std::min(width, x + run);
            const std::uint8_t alpha =
                past > 0 ? (d < 0 ? solid : 0) : ToByte(color.a * std::clamp(0.5f - d, 0.0f, 1.0f));
            for (; x < end; ++x, pixel += 4) {
                pixel[0] = r;
                pixel[1] = g;
                pixel[2] = b;
                pixel[3] = alpha;
            }
        }
    }
    return sprite;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float lengthSquared = dx * dx + dy * dy;
    const float t =
        lengthSquared > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / lengthSquared, 0.0f, 1.0f) : 0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Signed distance to a simple polygon: the nearest edge, negative inside by the even-odd rule.
float PolygonDistance(const std::vector<float>& xs, const std::vector<float>& ys, float px, float py) {
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    const std::size_t n = xs.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        nearest = std::min(nearest, SegmentDistance(px, py, xs[j], ys[j], xs[i], ys[i]));
        if ((ys[i] > py) != (ys[j] > py) && px < (xs[j] - xs[i]) * (py - ys[i]) / (ys[j] - ys[i]) + xs[i])
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

}  // namespace

SpritePtr Circle(int diameter, Color color, std::string name) {
    const int side = ClampSide(diameter);
    if (name.empty()) name = "Circle" + std::to_string(side);
    const float centre = static_cast<float>(side) / 2;
    return Render(std::move(name), side, side, color,
                  [centre](float x, float y) { return std::hypot(x - centre, y - centre) - centre; });
}

SpritePtr Star(int size, Color color, int points, std::string name) {
    const int side = ClampSide(size);
    points = std::clamp(points, 3, 64);
    if (name.empty()) name = "Star" + std::to_string(points) + "_" + std::to_string(side);
    const float centre = static_cast<float>(side) / 2;
    // Inner radius of a regular star whose edges line up across the centre, like a drawn pentagram.
    const float innerRatio =
        std::cos(2 * Pi / static_cast<float>(points)) / std::cos(Pi / static_cast<float>(points));
    const float outer = centre;
    const float inner = outer * std::max(innerRatio, 0.38f);
    std::vector<float> xs, ys;
    for (int k = 0; k < 2 * points; ++k) {
        const float angle = -Pi / 2 + Pi * static_cast<float>(k) / static_cast<float>(points);
        const float radius = k % 2 == 0 ? outer : inner;
        xs.push_back(centre + radius * std::cos(angle));
        ys.push_back(centre + radius * std::sin(angle));
    }
    return Render(std::move(name), side, side, color,
                  [xs, ys](float x, float y) { return PolygonDistance(xs, ys, x, y); });
}

SpritePtr RoundedRect(int width, int height, float radius, Color color, std::string name) {
    const int w = ClampSide(width), h = ClampSide(height);
    if (name.empty()) name = "RoundedRect" + std::to_string(w) + "x" + std::to_string(h);
    const float halfW = static_cast<float>(w) / 2, halfH = static_cast<float>(h) / 2;
    const float r = std::clamp(radius, 0.0f, std::min(halfW, halfH));
    return Render(std::move(name), w, h, color, [halfW, halfH, r](float x, float y) {
        const float qx = std::abs(x - halfW) - (halfW - r);
        const float qy = std::abs(y - halfH) - (halfH - r);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

}  // namespace Zorvik::Engine::SpriteFactory
