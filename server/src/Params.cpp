/*
 * Turns the text of form fields into checked strings, integers and integer lists. The Require
 * methods for text and integers build on their Optional counterparts, which check the limits, and
 * add the refusal of a missing field. All failures go through Fail, which throws and never
 * returns, so the code after a call to it may rely on the value.
 */
#include "Params.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "Envelope.h"
#include "OutsideJson.h"

namespace Zorvik::Server {

namespace {

[[noreturn]] void Fail(std::string_view name, std::string_view what) {
    throw ApiError(ResponseCode::BadRequest, "parameter \"" + std::string(name) + "\" " + std::string(what));
}

std::optional<std::int64_t> ParseInt(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12a" stops early, while an empty text, a leading space or
    // plus sign, or a value beyond 64 bits is refused too.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> Params::Find(std::string_view name) const {
    const auto it = fields_.find(name);
    if (it == fields_.end()) return std::nullopt;
    return it->second;
}

std::string Params::RequireText(std::string_view name, std::size_t maxLength) const {
    auto value = OptionalText(name, maxLength);
    if (!value) Fail(name, "is missing");
    if (value->empty()) Fail(name, "is empty");
    return *value;
}

std::optional<std::string> Params::OptionalText(std::string_view name, std::size_t maxLength) const {
    auto value = Find(name);
    // The length counts bytes, so a text with multi-byte characters reaches the limit with fewer
    // characters.
    if (value && value->size() > maxLength)
        Fail(name, "is longer than " + std::to_string(maxLength) + " bytes");
    return value;
}

std::int64_t Params::RequireInt(std::string_view name, std::int64_t min, std::int64_t max) const {
    const auto value = OptionalInt(name, min, max);
    if (!value) Fail(name, "is missing");
    return *value;
}

std::optional<std::int64_t> Params::OptionalInt(std::string_view name, std::int64_t min,
                                                std::int64_t max) const {
    const auto text = Find(name);
    if (!text) return std::nullopt;
    const auto value = ParseInt(*text);
    if (!value || *value < min || *value > max) {
        Fail(name, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return value;
}

std::vector<int> Params::RequireIntList(std::string_view name, std::size_t maxItems) const {
    const auto text = Find(name);
    if (!text) Fail(name, "is missing");
    const nlohmann::json parsed = ParseOutsideJson(*text, text->size());
    // Text that failed to parse comes back discarded, which is not an array, so it is refused here
    // as well; an empty array passes.
    if (!parsed.is_array() || parsed.size() > maxItems) {
        Fail(name, "must be a JSON array of at most " + std::to_string(maxItems) + " whole numbers");
    }
    std::vector<int> values;
    for (const auto& item : parsed) {
        // The parser stores non-negative integers as unsigned, so these are compared unsigned and
        // a huge value cannot wrap to a negative one. 3000000000 is refused for its size, and 2.0
        // because it is a floating-point number.
        const bool fits = item.is_number_unsigned() ? item.get<std::uint64_t>() <= INT32_MAX
                          : item.is_number_integer()
                              ? item.get<std::int64_t>() >= INT32_MIN && item.get<std::int64_t>() <= INT32_MAX
                              : false;
        if (!fits) Fail(name, "must be a JSON array of whole numbers");
        values.push_back(item.get<int>());
    }
    return values;
}

}  // namespace Zorvik::Server
