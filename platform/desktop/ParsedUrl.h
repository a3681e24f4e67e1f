#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Zorvik::Platform {

struct ParsedUrl {
    bool secure = false;
    std::string host;
    std::string port;
    std::string target;
};

// "scheme://host[:port][/path][?query]" with the plain or the secure scheme ("http", "https"); the port
// defaults to 80 or 443, the target to "/". Anything after '#' stays local.
std::optional<ParsedUrl> ParseUrl(std::string_view url, std::string_view plainScheme,
                                  std::string_view secureScheme);

}  // namespace Zorvik::Platform
