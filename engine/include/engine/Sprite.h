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

// A cheap fingerprint of a sprite's size and pixels, from a sample of them: enough to tell that a
// sprite at a known address was given other pixels.
std::uint64_t Fingerprint(const Sprite& sprite);

}  // namespace Zorvik::Engine
