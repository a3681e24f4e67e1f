#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Zorvik::Server {

// The listener hands requests over in these plain records, so only the listener itself includes the network
// library.
struct HttpRequest {
    std::string method;
    std::string target;
    std::string contentType;
    std::string accessToken;
    std::string adminToken;
    std::string body;
    bool fromLoopback = true;
    // The peer's IP address; the send limits of one-time codes count per address.
    std::string clientAddress;
};

struct HttpResponse {
    unsigned status = 200;
    std::string body;
    std::string contentType = "application/json";
};

using ConnectionId = std::uint64_t;

struct SocketAdmission {
    bool accepted = false;
    ConnectionId id = 0;
    HttpResponse refusal;
};

// A push as it goes out: framed once and shared, unchanged, by every socket it is sent to.
using PushText = std::shared_ptr<const std::string>;

// Safe from any thread; what one thread sends to a socket goes out in the order it was sent.
class ISocketOut {
public:
    virtual ~ISocketOut() = default;
    virtual void Send(ConnectionId id, PushText text) = 0;
    // Sends what is queued first, then the close frame.
    virtual void Close(ConnectionId id, std::uint16_t code, std::string reason) = 0;
};

// The event loops beside the core's thread. Safe from any thread; the tasks posted to one loop run there one
// at a time, in the order they were posted. The socket with connection id N is served on loop N % Count().
class ILoops {
public:
    virtual ~ILoops() = default;
    virtual std::size_t Count() const = 0;
    virtual void Post(std::size_t loop, std::function<void()> task) = 0;
    // Runs the task on the thread that calls the core.
    virtual void PostToCore(std::function<void()> task) = 0;
};

// Everything is called on the listener's core thread, except OnSocketText: on the socket's loop.
class IServerCore {
public:
    virtual ~IServerCore() = default;
    virtual void SetSocketOut(ISocketOut* out) = 0;
    // Without loops (none set, or null) the core does all its work on its own thread.
    virtual void SetLoops(ILoops* loops) = 0;
    virtual HttpResponse HandleHttp(const HttpRequest& request) = 0;
    virtual SocketAdmission AdmitSocket(const HttpRequest& upgrade) = 0;
    virtual void OnSocketText(ConnectionId id, std::string_view text) = 0;
    virtual void OnSocketClosed(ConnectionId id) = 0;
    virtual void Tick() = 0;
};

}  // namespace Zorvik::Server
