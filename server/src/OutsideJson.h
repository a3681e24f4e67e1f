#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace Zorvik::Server {

// Nothing this server reads nests deeper; copying or writing a value recurses once per level.
inline constexpr int kMaxOutsideDepth = 64;

// JSON from a client: discarded when longer than `maxBytes`, malformed or nested deeper than
// kMaxOutsideDepth. The deep parts are never built, so a hostile text cannot exhaust the stack later.
nlohmann::json ParseOutsideJson(std::string_view text, std::size_t maxBytes);

}  // namespace Zorvik::Server
