#pragma once

#include <string>

namespace Zorvik::Networking {

// Told when the server refuses a request; the screens decide what the player sees.
class RequestErrorListener {
public:
    virtual ~RequestErrorListener() = default;
    // The answer's code and the server's message (the raw answer when it sent none).
    virtual void OnServerError(int responseCode, const std::string& message) = 0;
};

}  // namespace Zorvik::Networking
