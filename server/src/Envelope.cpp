/*
 * Writes results as compact JSON under three fixed keys, putting a replacement character where a
 * string is not valid UTF-8.
 */
#include "Envelope.h"

namespace Zorvik::Server {

std::string DumpJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string EnvelopeText(const ApiResult& result) {
    return DumpJson(
        {{"responseCode", result.code}, {"responseMessage", result.message}, {"data", result.data}});
}

}  // namespace Zorvik::Server
