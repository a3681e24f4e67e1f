#pragma once

#include <optional>
#include <string>

namespace Zorvik::Backends {

// The window system's clipboard; only there while a window backend runs.
std::optional<std::string> SystemClipboardText();
bool SetSystemClipboardText(const std::string& text);

}  // namespace Zorvik::Backends
