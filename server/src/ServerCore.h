#pragma once

#include <cstdint>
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

class ISocketOut {
public:
    virtual ~ISocketOut() = default;
    virtual void Send(ConnectionId id, std::string text) = 0;
    // Sends what is queued first, then the close frame.
    virtual void Close(ConnectionId id, std::uint16_t code, std::string reason) = 0;
};

// Everything is called on the listener's one thread.
class IServerCore {
public:
    virtual ~IServerCore() = default;
    virtual void SetSocketOut(ISocketOut* out) = 0;
    virtual HttpResponse HandleHttp(const HttpRequest& request) = 0;
    virtual SocketAdmission AdmitSocket(const HttpRequest& upgrade) = 0;
    virtual void OnSocketText(ConnectionId id, std::string_view text) = 0;
    virtual void OnSocketClosed(ConnectionId id) = 0;
    virtual void Tick() = 0;
};

}  // namespace Zorvik::Server
