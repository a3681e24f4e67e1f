#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zorvik::Server::Testing {

struct HttpReply {
    int status = 0;
    std::string body;
    // Null when the body is not JSON.
    nlohmann::json envelope;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// One request on its own loopback connection; status 0 when the connection failed.
HttpReply HttpCall(std::uint16_t port, const std::string& method, const std::string& target,
                   const std::string& body, const Headers& headers = {});

// Writes `bytes` as they stand on a fresh loopback connection and answers all the server sends until it
// closes the connection or `wait` passes.
std::string RawExchange(std::uint16_t port, const std::string& bytes, std::chrono::milliseconds wait);

// A WebSocket client that reads only while a test waits for a message, so nothing runs behind the test's
// back.
class SocketClient {
public:
    SocketClient();
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    // 101 when the upgrade was accepted, otherwise the HTTP status of the refusal (0: no answer).
    int Connect(std::uint16_t port, const std::string& target, const std::string& headerToken = {});
    void Send(const nlohmann::json& message);
    // Sends the text as it stands, for messages no JSON value of the test could hold.
    void SendText(const std::string& text);
    // The next push, or none when `wait` passes first or the socket closed.
    std::optional<nlohmann::json> Next(std::chrono::milliseconds wait);
    // Skips other pushes until one with this event type arrives.
    std::optional<nlohmann::json> WaitFor(int eventType, std::chrono::milliseconds wait);
    // True once the server closed the socket; `code` gets the close code.
    bool WaitClosed(std::chrono::milliseconds wait, int* code = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Zorvik::Server::Testing
