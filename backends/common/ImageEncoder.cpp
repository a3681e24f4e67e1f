/*
 * Writes a sprite as a PNG by wrapping its RGBA bytes in a temporary SDL surface, without copying
 * them, and reports success.
 */
#include "backends/ImageEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace Zorvik::Backends {

bool EncodePng(const Engine::Sprite& sprite, const std::filesystem::path& path) {
    const std::size_t expected =
        static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height) * 4;
    // SDL reads as many bytes as the width, height and pitch imply, so the buffer must match them:
    // 2 by 3 pixels need 24 bytes.
    if (sprite.width <= 0 || sprite.height <= 0 || sprite.rgba.size() != expected) return false;
    // SDL only reads the pixels here, through the surface it wraps around them.
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(sprite.rgba.data()), sprite.width,
                                           sprite.height, 32, sprite.width * 4, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    return surface && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

}  // namespace Zorvik::Backends
