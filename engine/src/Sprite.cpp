#include "engine/Sprite.h"

namespace Zorvik::Engine {

std::uint64_t Fingerprint(const Sprite& sprite) {
    std::uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ULL; };
    mix(static_cast<std::uint64_t>(sprite.width));
    mix(static_cast<std::uint64_t>(sprite.height));
    const std::size_t size = sprite.rgba.size();
    constexpr std::size_t Samples = 64;
    for (std::size_t k = 0; size > 0 && k < Samples; ++k) mix(sprite.rgba[k * (size - 1) / (Samples - 1)]);
    return hash;
}

}  // namespace Zorvik::Engine
