#pragma once

#include <functional>
#include <string>

namespace Zorvik::Platform {

// Reads the one-time-code SMS meant for this app without the player copying it.
class SmsRetriever {
public:
    virtual ~SmsRetriever() = default;

    // received gets the whole message text; listening ends after one message or on Stop.
    virtual void Start(std::function<void(const std::string& message)> received) = 0;
    virtual void Stop() = 0;
};

}  // namespace Zorvik::Platform
