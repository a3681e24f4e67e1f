#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zorvik::Engine {

// An image in memory: RGBA8 pixels, row by row from the top. Backends upload it once per sprite.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Zorvik::Engine
