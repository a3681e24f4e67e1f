#pragma once

#include <string_view>

namespace Zorvik::Backends {

// Reports a failure of the environment (missing font, no audio device) that the game runs on without.
void LogWarning(std::string_view message);
// What the environment gave the game (the window's renderer), for reading a log of a slow machine.
void LogInfo(std::string_view message);

}  // namespace Zorvik::Backends
