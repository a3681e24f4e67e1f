#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Clock.h"
#include "GameServer.h"
#include "ServerCore.h"
#include "net/HttpListener.h"

namespace Zorvik::Server::Testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Collects the one-time codes the server would print; safe to read while the server runs on another thread.
class OtpCapture {
public:
    OtpSink Sink();
    std::optional<std::string> Last(const std::string& phone) const;
    int Count(const std::string& phone) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::string>> codes_;
};

// Records what the core sends and closes, for tests that drive GameServer without a network.
class RecordingSocketOut final : public ISocketOut {
public:
    void Send(ConnectionId id, PushText text) override;
    void Close(ConnectionId id, std::uint16_t code, std::string reason) override;

    const std::vector<nlohmann::json>& Pushes(ConnectionId id) const;
    std::vector<nlohmann::json> PushesOfType(ConnectionId id, int eventType) const;
    std::optional<std::uint16_t> CloseCode(ConnectionId id) const;

private:
    std::map<ConnectionId, std::vector<nlohmann::json>> sent_;
    std::map<ConnectionId, std::uint16_t> closed_;
};

int EventTypeOf(const nlohmann::json& push);

ServerOptions TestOptions();

// GameServer on a manual clock, called directly.
class CoreHarness {
public:
    explicit CoreHarness(ServerOptions options = TestOptions());

    // The answer envelope of one REST call.
    nlohmann::json Call(const std::string& path, const Fields& fields, const std::string& token = {},
                        const std::string& method = "POST");
    nlohmann::json CallRaw(const HttpRequest& request);
    std::string GuestLogin(const std::string& deviceId);
    std::string UserId(const std::string& token);
    std::optional<ConnectionId> OpenSocket(const std::string& token);
    void Advance(std::chrono::milliseconds delta);

    ManualClock clock;
    OtpCapture otp;
    RecordingSocketOut out;
    GameServer server;
};

// GameServer behind a real listener on a free loopback port, served from its own thread and four loops (on
// any machine, so sockets and rooms are spread over threads the same way everywhere).
class RunningServer {
public:
    static constexpr std::size_t kLoops = 4;

    explicit RunningServer(ServerOptions options = TestOptions());
    ~RunningServer();
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    std::uint16_t Port() const { return port_; }
    const std::string& AdminToken() const { return adminToken_; }
    ManualClock& Clock() { return clock_; }
    OtpCapture& Otp() { return otp_; }

private:
    ManualClock clock_;
    OtpCapture otp_;
    GameServer server_;
    HttpListener listener_;
    std::string adminToken_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace Zorvik::Server::Testing
