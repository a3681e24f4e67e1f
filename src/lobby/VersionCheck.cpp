/*
 * Decides whether an update is due by splitting both version strings into three numbers and
 * comparing them.
 */
#include "lobby/VersionCheck.h"

#include <array>
#include <charconv>

namespace Zorvik::Lobby {

namespace {

std::array<long, 3> Parts(std::string_view version) {
    std::array<long, 3> parts{};
    for (long& part : parts) {
        const std::size_t dot = version.find('.');
        const std::string_view piece = version.substr(0, dot);
        long value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // from_chars stops at the first character it can't use, so "2b" would read as 2; the end
        // check turns it into 0.
        part = error == std::errc{} && end == piece.data() + piece.size() ? value : 0;
        if (dot == std::string_view::npos) break;
        version.remove_prefix(dot + 1);
    }
    return parts;
}

}  // namespace

bool CheckUpdate(std::string_view currentVersion, std::string_view serverVersion) {
    // Arrays compare from the first element on: {1, 9, 12} is less than {1, 10, 0}.
    return Parts(currentVersion) < Parts(serverVersion);
}

}  // namespace Zorvik::Lobby
