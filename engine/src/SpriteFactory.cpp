#include "engine/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

// Fills a sprite from a signed distance (negative inside) measured at each pixel centre; a one-pixel
// ramp across the edge gives the anti-aliasing.
SpritePtr Render(std::string name, int width, int height, Color color,
                 const std::function<float(float, float)>& distance) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = width;
    sprite->height = height;
    sprite->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float coverage = std::clamp(
                0.5f - distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
            sprite->rgba[i++] = r;
            sprite->rgba[i++] = g;
            sprite->rgba[i++] = b;
            sprite->rgba[i++] = ToByte(color.a * coverage);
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
