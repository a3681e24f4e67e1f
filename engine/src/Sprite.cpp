#include "engine/Sprite.h"

namespace Zorvik::Engine {

std::uint64_t Fingerprint(const Sprite& sprite) {
    std::uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ULL; };
    mix(static_cast<std::uint64_t>(sprite.width));
    mix(static_cast<std::uint64_t>(sprite.height));
    const std::size_t size = sprite.rgba.size();
    if (size == 0) return hash;
    // Samples k * (size - 1) / 63 for k = 0..63, stepping quotient and remainder instead of dividing:
    // every drawn sprite is fingerprinted in every frame.
    constexpr std::size_t Steps = 63;
    const std::size_t stride = (size - 1) / Steps;
    const std::size_t rest = (size - 1) % Steps;
    std::size_t at = 0;
    std::size_t carried = 0;
    for (std::size_t k = 0; k <= Steps; ++k) {
        mix(sprite.rgba[at]);
        at += stride;
        carried += rest;
        if (carried >= Steps) {
            carried -= Steps;
            ++at;
        }
    }
    return hash;
}

}  // namespace Zorvik::Engine
