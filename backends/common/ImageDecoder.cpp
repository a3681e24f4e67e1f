/*
 * Loads a picture file through SDL_image into an engine sprite of tightly packed RGBA bytes, named
 * after the file without its extension, or returns null if loading, converting or locking fails.
 */
#include "backends/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace Zorvik::Backends {

namespace {

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFreer>;

}  // namespace

Engine::SpritePtr DecodeImage(const std::filesystem::path& path) {
    const SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    // RGBA32 is the byte order R, G, B, A in memory on either endianness, so rows can be copied as
    // they are.
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) return nullptr;
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = path.stem().string();
    sprite->width = rgba->w;
    sprite->height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    sprite->rgba.resize(row * static_cast<std::size_t>(rgba->h));
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    // Goes row by row because the surface's pitch may exceed width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(sprite->rgba.data() + row * static_cast<std::size_t>(y),
                    pixels + static_cast<std::size_t>(y) * rgba->pitch, row);
    SDL_UnlockSurface(rgba.get());
    return sprite;
}

}  // namespace Zorvik::Backends
