#pragma once

#include <filesystem>

#include "engine/Sprite.h"

namespace Zorvik::Backends {

// Reads a PNG (or any format SDL2_image knows) into an RGBA8 sprite named after the file's stem;
// null when the file is missing or cannot be decoded.
Engine::SpritePtr DecodeImage(const std::filesystem::path& path);

}  // namespace Zorvik::Backends
