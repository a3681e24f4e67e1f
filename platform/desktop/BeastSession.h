#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "ParsedUrl.h"
#include "platform/WebSocket.h"

namespace boost::asio {
class io_context;
namespace ssl {
class context;
}
}  // namespace boost::asio

namespace Zorvik::Platform {

// Events collected while Asio runs, handed out after poll() returns so that a listener may destroy
// the socket.
using PendingEvent = std::function<void(WebSocket&)>;

// One connection of the Beast WebSocket. The plain and the TLS kind are each compiled in a unit of
// their own, because Beast's templates make a unit with both too slow to build.
class BeastSession {
public:
    virtual ~BeastSession() = default;
    virtual void Open(const ParsedUrl& url, const WebSocketHeaders& headers, double idleSeconds) = 0;
    virtual bool Send(std::string text) = 0;
    virtual void Close(std::uint16_t code, const std::string& reason) = 0;
    virtual void SetIdleTimeout(double seconds) = 0;
    virtual WebSocket::State GetState() const = 0;
    // The socket's file descriptor while it is open, -1 otherwise.
    virtual int Descriptor() = 0;
};

std::unique_ptr<BeastSession> CreatePlainSession(boost::asio::io_context& context,
                                                 std::deque<PendingEvent>& events);
std::unique_ptr<BeastSession> CreateTlsSession(boost::asio::io_context& context,
                                               boost::asio::ssl::context& tls,
                                               std::deque<PendingEvent>& events);

}  // namespace Zorvik::Platform
