/*
 * Splits an address into host, port and request target by narrowing string views from the left,
 * copying only the final pieces.
 */
#include "ParsedUrl.h"

namespace Zorvik::Platform {

namespace {

// Shortens url only on a match, so a failed try leaves it whole for the next scheme.
bool TakeScheme(std::string_view& url, std::string_view scheme) {
    if (!url.starts_with(scheme) || !url.substr(scheme.size()).starts_with("://")) return false;
    url.remove_prefix(scheme.size() + 3);
    return true;
}

}  // namespace

std::optional<ParsedUrl> ParseUrl(std::string_view url, std::string_view plainScheme,
                                  std::string_view secureScheme) {
    ParsedUrl parsed;
    if (TakeScheme(url, secureScheme))
        parsed.secure = true;
    else if (!TakeScheme(url, plainScheme))
        return std::nullopt;
    url = url.substr(0, url.find('#'));
    const std::size_t slash = url.find_first_of("/?");
    std::string_view authority = url.substr(0, slash);
    const std::string_view target = slash == std::string_view::npos ? "" : url.substr(slash);
    if (!target.starts_with('/')) parsed.target.push_back('/');
    parsed.target.append(target);
    // An IPv6 host has colons of its own, so the brackets mark its end: "[::1]:8443" gives host
    // "::1" and port "8443".
    if (authority.starts_with("[")) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        parsed.host = std::string(authority.substr(1, close - 1));
        authority.remove_prefix(close + 1);
        if (authority.starts_with(":")) parsed.port = std::string(authority.substr(1));
    } else {
        const std::size_t colon = authority.rfind(':');
        parsed.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) parsed.port = std::string(authority.substr(colon + 1));
    }
    if (parsed.host.empty()) return std::nullopt;
    if (parsed.port.empty()) parsed.port = parsed.secure ? "443" : "80";
    return parsed;
}

}  // namespace Zorvik::Platform
