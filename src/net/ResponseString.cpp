/*
 * Turns an answer text into an envelope or throws. The checks run from the outside in: valid JSON,
 * an object, an integer code, a code that fits 32 bits; only then are the optional message and
 * data read.
 */
#include "net/ResponseString.h"

#include <cstdint>
#include <utility>

#include "core/JsonFields.h"

namespace Zorvik::Networking {

ResponseString ResponseString::Parse(std::string_view text) {
    nlohmann::json json = Core::ParseOutside(text);
    if (json.is_discarded())
        throw nlohmann::json::type_error::create(302, "the answer is not JSON or nests too deep", &json);
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "the answer is not an object", &json);
    const auto code = json.find("responseCode");
    if (code == json.end() || !code->is_number_integer())
        throw nlohmann::json::type_error::create(302, "the answer has no integer responseCode", &json);
    // Above the signed range an unsigned code would read back as a negative one.
    if (code->is_number_unsigned() && code->get<std::uint64_t>() > INT32_MAX)
        throw nlohmann::json::out_of_range::create(406, "responseCode out of range", &json);
    // Large unsigned codes were refused above, so this conversion cannot wrap; what is left to
    // catch is a signed code outside the range, such as -3000000000.
    const auto value = code->get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX)
        throw nlohmann::json::out_of_range::create(406, "responseCode out of range", &json);

    ResponseString envelope;
    envelope.responseCode = static_cast<int>(value);
    // A message that is not a string is kept as its JSON text, so a number 42 becomes "42" and
    // does not fail the whole answer.
    if (const auto message = json.find("responseMessage"); message != json.end() && !message->is_null())
        envelope.responseMessage = message->is_string() ? message->get<std::string>() : message->dump();
    // A null "data" is treated like an absent one: hasData stays false.
    if (const auto data = json.find("data"); data != json.end() && !data->is_null()) {
        envelope.data = std::move(*data);
        envelope.hasData = true;
    }
    return envelope;
}

}  // namespace Zorvik::Networking
