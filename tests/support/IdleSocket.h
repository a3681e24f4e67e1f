#pragma once

#include <cstdint>
#include <string>

#include "platform/WebSocket.h"

namespace Zorvik::Testing {

// A socket that never opens: the manager exists, so pushes can be handed to it, but nothing leaves.
class IdleSocket : public Platform::WebSocket {
public:
    void Open(const std::string&, const Platform::WebSocketHeaders&) override { state_ = State::Connecting; }
    bool Send(std::string) override { return false; }
    void Close(std::uint16_t, const std::string&) override { state_ = State::Closed; }
    void SetIdleTimeout(double) override {}
    State GetState() const override { return state_; }
    void Poll() override {}

private:
    State state_ = State::Idle;
};

}  // namespace Zorvik::Testing
