#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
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

// How a loop's tasks for the core are handed over. Awaited: the loop waits until the core has run the task,
// so whatever the core sends back races what the loop's own task queued before it.
enum class CoreHandoff { Queued, Awaited };

// Stands between the listener and GameServer, handing the core's tasks over as `handoff` says.
class HandoffCore final : public IServerCore, private ILoops {
public:
    HandoffCore(GameServer& server, CoreHandoff handoff) : server_(server), handoff_(handoff) {}

    void SetCoreThread(std::thread::id id) { coreThread_ = id; }
    // No loop waits for the core any more: it is about to stop.
    void Release();

    void SetSocketOut(ISocketOut* out) override { server_.SetSocketOut(out); }
    void SetLoops(ILoops* loops) override;
    HttpResponse HandleHttp(const HttpRequest& request) override { return server_.HandleHttp(request); }
    SocketAdmission AdmitSocket(const HttpRequest& upgrade) override { return server_.AdmitSocket(upgrade); }
    void OnSocketText(ConnectionId id, std::string_view text) override { server_.OnSocketText(id, text); }
    void OnSocketClosed(ConnectionId id) override { server_.OnSocketClosed(id); }
    void Tick() override { server_.Tick(); }

private:
    std::size_t Count() const override { return loops_->Count(); }
    void Post(std::size_t loop, std::function<void()> task) override { loops_->Post(loop, std::move(task)); }
    void PostToCore(std::function<void()> task) override;

    GameServer& server_;
    const CoreHandoff handoff_;
    ILoops* loops_ = nullptr;
    std::atomic<std::thread::id> coreThread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
};

// GameServer behind a real listener on a free loopback port, served from its own thread and four loops (on
// any machine, so sockets and rooms are spread over threads the same way everywhere).
class RunningServer {
public:
    static constexpr std::size_t kLoops = 4;

    explicit RunningServer(ServerOptions options = TestOptions(), CoreHandoff handoff = CoreHandoff::Queued);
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
    HandoffCore core_;
    HttpListener listener_;
    std::string adminToken_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace Zorvik::Server::Testing
