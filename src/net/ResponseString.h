#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Zorvik::Networking {

// The server's answer envelope.
struct ResponseString {
    int responseCode = 0;
    // Null or absent in the answer: nullopt.
    std::optional<std::string> responseMessage;
    // Null when absent.
    nlohmann::json data;
    bool hasData = false;

    static constexpr int Success = 100001;
    static constexpr int OtpSent = 1005;

    bool IsSuccess() const { return responseCode == Success || responseCode == OtpSent; }

    // The envelope of an answer text: a JSON object with an integer "responseCode", nested no deeper
    // than Core::MaxOutsideDepth. Throws nlohmann::json::exception for anything else.
    static ResponseString Parse(std::string_view text);
};

}  // namespace Zorvik::Networking
