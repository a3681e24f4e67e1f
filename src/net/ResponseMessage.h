#pragma once

#include <string>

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
    int state = static_cast<int>(RequestState::None);
    // Error text for the player.
    std::string infoMessage;
    // The address of the request that failed; empty on success.
    std::string lastRequest;
    // A success whose "data" was null or absent: the record holds its defaults only.
    bool noData = false;

    void SetState(int value) { state = value; }
};

}  // namespace Zorvik::Networking
