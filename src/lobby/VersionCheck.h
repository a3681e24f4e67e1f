#pragma once

#include <string_view>

namespace Zorvik::Lobby {

// True when the server's required version is newer than the app's. Versions are compared part by
// part as numbers (major, then minor, then patch; a missing or unreadable part counts as 0), so a
// two-digit patch never outweighs a minor step.
bool CheckUpdate(std::string_view currentVersion, std::string_view serverVersion);

}  // namespace Zorvik::Lobby
