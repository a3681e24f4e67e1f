#include "core/JsonFields.h"

namespace Zorvik::Common {

nlohmann::json ParseOutside(std::string_view text) {
    bool tooDeep = false;
    // A container past the limit is not kept, so neither is anything inside it.
    const nlohmann::json::parser_callback_t limit = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                               nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= MaxOutsideDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json value = nlohmann::json::parse(text, limit, false);
    if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
    return value;
}

}  // namespace Zorvik::Common
