#pragma once

#include <map>
#include <string>

#include "engine/Event.h"

namespace Zorvik::Platform {

struct PushMessage {
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;
};

// Remote push messages and the device token the server sends them to.
class PushMessaging {
public:
    virtual ~PushMessaging() = default;

    // The token arrives some time after Start, through OnTokenReceived.
    virtual void Start() = 0;
    // Empty until the token has arrived.
    virtual std::string Token() const = 0;

    Engine::Event<const std::string&> OnTokenReceived;
    Engine::Event<const PushMessage&> OnMessageReceived;
};

}  // namespace Zorvik::Platform
