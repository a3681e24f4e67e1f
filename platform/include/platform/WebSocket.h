#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zorvik::Platform {

using WebSocketHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebSocketError {
    std::string message;
    // The HTTP status of a refused handshake; 0 when the handshake got no answer.
    int statusCode = 0;
    std::string statusMessage;
};

// A received message past this size closes the socket (code 1009) before it is kept.
inline constexpr std::size_t MaxMessageBytes = std::size_t{1} << 20;

// One client WebSocket (ws:// or wss:// with the system's certificates verified). Events are
// delivered from Poll(), which the owner calls once per frame on the main thread; nothing runs on
// another thread. After onClose or onError the socket is spent.
class WebSocket {
public:
    enum class State { Idle, Connecting, Open, Closing, Closed };

    virtual ~WebSocket() = default;

    virtual void Open(const std::string& url, const WebSocketHeaders& headers) = 0;
    // False when the socket is not open; the text is then dropped.
    virtual bool Send(std::string text) = 0;
    virtual void Close(std::uint16_t code = 1000, const std::string& reason = {}) = 0;
    // The socket is closed (code 1006) when nothing arrives for this long; 0 turns it off.
    virtual void SetIdleTimeout(double seconds) = 0;
    virtual State GetState() const = 0;
    // Runs whatever is ready without blocking and delivers its events.
    virtual void Poll() = 0;
    // A file descriptor that becomes readable when Poll has something to do, for a loop that sleeps
    // between frames to wake on; -1 when there is none.
    virtual int Descriptor() { return -1; }

    std::function<void()> onOpen;
    std::function<void(const std::string& text)> onMessage;
    std::function<void(std::uint16_t code, const std::string& reason)> onClose;
    std::function<void(const WebSocketError& error)> onError;
};

// The desktop socket, on Boost.Beast.
// caBundlePath: a PEM bundle that verifies wss servers; empty: the system's. Verification is never off.
std::unique_ptr<WebSocket> CreateBeastWebSocket(const std::string& caBundlePath = {});

}  // namespace Zorvik::Platform
