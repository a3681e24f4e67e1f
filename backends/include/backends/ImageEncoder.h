#pragma once

#include <filesystem>

#include "engine/Sprite.h"

namespace Zorvik::Backends {

// Writes the sprite as a PNG; false when it is empty or the file cannot be written.
bool EncodePng(const Engine::Sprite& sprite, const std::filesystem::path& path);

}  // namespace Zorvik::Backends
