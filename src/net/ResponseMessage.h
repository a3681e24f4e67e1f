#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Zorvik::Networking {

// How far a request got, as the answer records carry it.
// NotSecure: the secure connection to the server failed.
enum class RequestState : int { None = 0, TimedOut = 1, ConnectionError = 2, Finished = 3, NotSecure = 4 };

// The base of every answer record; a record adds the members of the server's "data" object.
struct ResponseMessage {
    // The request failed, in transport or on the server.
    bool isError = false;
    // The server's result code; 0 when no answer was read.
    int responseCode = 0;
    int State = static_cast<int>(RequestState::None);
    // Error text for the player.
    std::string infoMessage;
    // The address of the request that failed; empty on success.
    std::string lastRequest;
    // A success whose "data" was null or absent: the record holds its defaults only.
    bool noData = false;

    void SetState(int state) { State = state; }
};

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
    // than Common::MaxOutsideDepth. Throws nlohmann::json::exception for anything else.
    static ResponseString Parse(std::string_view text);
};

}  // namespace Zorvik::Networking
