/*
 * Paints a coin sprite in memory by measuring how far each pixel lies from a set of line strokes
 * and blending ink over the coin where a stroke is near. The finished sprite is made on first use
 * and then shared by all labels that ask for it.
 */
#include "lobby/join/JoinArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/SpriteFactory.h"

namespace Zorvik::Lobby {

namespace {

constexpr int Size = 64;

struct Point {
    float x;
    float y;
};

// Projects p onto the line and clamps t to 0..1, so points beyond an end measure to that end. A
// segment of zero length takes t = 0, which avoids dividing by zero.
float DistanceToSegment(Point p, Point a, Point b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    const float t =
        lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.f, 1.f) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The sign as strokes in a unit square: two bars, the bowl and the diagonal leg.
std::vector<std::array<Point, 2>> SignStrokes() {
    std::vector<std::array<Point, 2>> strokes{{{{0.30f, 0.25f}, {0.70f, 0.25f}}},
                                              {{{0.30f, 0.39f}, {0.70f, 0.39f}}},
                                              {{{0.44f, 0.55f}, {0.31f, 0.55f}}},
                                              {{{0.33f, 0.56f}, {0.66f, 0.80f}}}};
    constexpr int Steps = 10;
    constexpr float Pi = 3.14159265f;
    // Ten chords approximate a half circle from (0.44, 0.25) through (0.59, 0.40) to (0.44, 0.55),
    // so the bowl joins the upper bar to the short stroke at y 0.55.
    const Point centre{0.44f, 0.40f};
    constexpr float Radius = 0.15f;
    for (int i = 0; i < Steps; ++i) {
        const float a0 = -Pi / 2 + Pi * static_cast<float>(i) / Steps;
        const float a1 = -Pi / 2 + Pi * static_cast<float>(i + 1) / Steps;
        strokes.push_back({{{centre.x + Radius * std::cos(a0), centre.y + Radius * std::sin(a0)},
                            {centre.x + Radius * std::cos(a1), centre.y + Radius * std::sin(a1)}}});
    }
    return strokes;
}

Engine::SpritePtr MakeRupee() {
    const Engine::SpritePtr coin = Engine::SpriteFactory::Circle(Size, Engine::Color::Rgb(0xffc83d), "Rupee");
    // A copy of the coin is painted, leaving the factory's own sprite as it was.
    auto sprite = std::make_shared<Engine::Sprite>(*coin);
    const auto strokes = SignStrokes();
    constexpr float HalfWidth = 0.045f;
    constexpr std::array<std::uint8_t, 3> Ink{0x8a, 0x52, 0x0a};
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const Point p{(static_cast<float>(x) + 0.5f) / Size, (static_cast<float>(y) + 0.5f) / Size};
            // Distances are in unit-square terms. The half width of 0.045 is 2.88 pixels at Size
            // 64, so cover is 0.5 at exactly that distance and reaches 0 half a pixel further out.
            float distance = 1;
            for (const auto& stroke : strokes)
                distance = std::min(distance, DistanceToSegment(p, stroke[0], stroke[1]));
            // One pixel of soft edge.
            const float cover = std::clamp((HalfWidth - distance) * Size + 0.5f, 0.f, 1.f);
            if (cover <= 0) continue;
            // Four bytes per pixel; the loop blends the first three and leaves the fourth, so the
            // coin keeps its outline.
            std::uint8_t* pixel = &sprite->rgba[static_cast<std::size_t>((y * Size + x) * 4)];
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<std::uint8_t>(
                    std::lround(pixel[c] + (Ink[static_cast<std::size_t>(c)] - pixel[c]) * cover));
        }
    return sprite;
}

}  // namespace

Engine::SpritePtr RupeeSprite() {
    static const Engine::SpritePtr sprite = MakeRupee();
    return sprite;
}

void UseRupeeSprite(Engine::Label& label) { label.inlineSprites = {RupeeSprite()}; }

}  // namespace Zorvik::Lobby
