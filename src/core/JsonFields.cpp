/*
 * Turns outside text into JSON without letting exceptions out. ParseRecordWith parses through
 * ParseOutside, then passes the object to the caller's reader and reports any failure as false
 * plus an optional message.
 */
#include "core/JsonFields.h"

namespace Zorvik::Core {

nlohmann::json ParseOutside(std::string_view text) {
    bool tooDeep = false;
    // A container past the limit is not kept, so neither is anything inside it.
    const nlohmann::json::parser_callback_t limit = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                               nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        // The outermost container opens at depth 0, so 256 nested ones pass and the 257th sets the
        // flag.
        if (opens && depth >= MaxOutsideDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json value = nlohmann::json::parse(text, limit, false);
    // The parser may still return the part it kept, which must not pass for the whole document.
    if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
    return value;
}

bool ParseRecordWith(std::string_view text, std::string* error,
                     const std::function<void(const nlohmann::json& object)>& read) {
    const nlohmann::json value = ParseOutside(text);
    if (value.is_discarded()) {
        if (error) *error = "not JSON, or nested too deep";
        return false;
    }
    // Also catches what the reader throws, by which time it may have filled part of its record.
    try {
        if (!value.is_object()) throw RecordError("not a JSON object");
        read(value);
        return true;
    } catch (const std::exception& failure) {
        if (error) *error = failure.what();
        return false;
    }
}

}  // namespace Zorvik::Core
