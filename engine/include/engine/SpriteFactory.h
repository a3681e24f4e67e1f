#pragma once

#include <string>

#include "engine/Sprite.h"
#include "engine/Types.h"

namespace Zorvik::Engine {

// Small sprites drawn at run time with anti-aliased edges: straight-alpha RGBA, transparent outside
// the shape. Sizes are clamped to 1..4096 pixels. Without a name each gets a descriptive one.
namespace SpriteFactory {

SpritePtr Circle(int diameter, Color color, std::string name = {});
// A star with the given number of points, one pointing up, filling a size x size square.
SpritePtr Star(int size, Color color, int points = 5, std::string name = {});
SpritePtr RoundedRect(int width, int height, float radius, Color color, std::string name = {});

}  // namespace SpriteFactory

}  // namespace Zorvik::Engine
