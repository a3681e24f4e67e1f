#pragma once

#include <string_view>

namespace Zorvik::Backends {

// Reports a failure of the environment (missing font, no audio device) that the game runs on without.
void LogWarning(std::string_view message);

}  // namespace Zorvik::Backends
