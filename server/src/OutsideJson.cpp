/*
 * Parses JSON text under a size and a depth limit, reporting every refusal as a discarded value.
 */
#include "OutsideJson.h"

namespace Zorvik::Server {

nlohmann::json ParseOutsideJson(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes) return nlohmann::json(nlohmann::json::value_t::discarded);
    bool tooDeep = false;
    nlohmann::json value = nlohmann::json::parse(
        text,
        [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxOutsideDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    // Returning false from the callback only drops parts, so the flag is needed to refuse the
    // whole text.
    if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
    return value;
}

}  // namespace Zorvik::Server
