#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace Zorvik::Art {

// Top-to-bottom colour gradient through evenly spaced stops, filling the object's rectangle. It is
// painted once into a sprite as tall as it is in pixels, painted again when that height or the stops
// change.
class Gradient : public Engine::Graphic {
public:
    std::vector<Engine::Color> stops;

    void Draw(Engine::DrawContext& context) override;

private:
    Engine::SpritePtr art_;
    std::vector<Engine::Color> artStops_;
};

// A soft elliptical glow: color at the centre fading to transparent at the rectangle's edge. The fade
// is painted once into a white sprite of a quarter of its size in pixels, painted again when that
// size changes, and tinted by color when drawn.
class RadialGlow : public Engine::Graphic {
public:
    void Draw(Engine::DrawContext& context) override;

private:
    Engine::SpritePtr art_;
};

// Light rays from the centre to beyond the rectangle's corners, fading outwards.
class Sunburst : public Engine::Graphic {
public:
    int rays = 16;
    // Share of each ray's sector that the ray covers.
    float width = 0.5f;

    void Draw(Engine::DrawContext& context) override;
};

// The centre of a board: four triangles meeting in the middle, coloured top, right, bottom, left.
class HomeTriangles : public Engine::Graphic {
public:
    std::array<Engine::Color, 4> colors{};

    void Draw(Engine::DrawContext& context) override;
};

// A ring of dots whose brightness trails round the circle: the busy indicator.
class SpinnerDots : public Engine::Graphic {
public:
    int dots = 12;

    void Draw(Engine::DrawContext& context) override;
};

// Turns its object steadily, by real time so a paused game still shows it moving.
class Spin : public Engine::Component {
public:
    float degreesPerSecond = 90;

protected:
    void Update() override;
};

// Shows a bar's fill as a whole percentage, "40%".
class ProgressPercent : public Engine::Component {
public:
    Engine::Ref<Engine::Image> source;
    Engine::Ref<Engine::Label> target;

protected:
    void LateUpdate() override;
};

}  // namespace Zorvik::Art
