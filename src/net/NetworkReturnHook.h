#pragma once

#include <functional>

#include "engine/Event.h"

namespace Zorvik::Platform {
class Reachability;
}

namespace Zorvik::Networking {

// Runs an action each time the platform reports the network back, for as long as it lives. It listens
// to the reachability service it is given, which outlives it; none, nothing.
class NetworkReturnHook {
public:
    NetworkReturnHook(Platform::Reachability* reachability, std::function<void()> action);
    ~NetworkReturnHook();
    NetworkReturnHook(const NetworkReturnHook&) = delete;
    NetworkReturnHook& operator=(const NetworkReturnHook&) = delete;

private:
    Platform::Reachability* reachability_ = nullptr;
    Engine::EventToken token_ = 0;
};

}  // namespace Zorvik::Networking
