#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AccountApi.h"
#include "AdminApi.h"
#include "ApiCall.h"
#include "LobbyApi.h"
#include "ServerCore.h"
#include "ServerState.h"
#include "StateFile.h"

namespace Zorvik::Server {

// The whole server behind the listener: REST routes, the admin actions, the sockets and the clocks.
class GameServer final : public IServerCore {
public:
    GameServer(ServerOptions options, const IClock& clock, OtpSink otpSink = OtpService::StandardErrorSink());

    void SetSocketOut(ISocketOut* out) override;
    void SetLoops(ILoops* loops) override;
    HttpResponse HandleHttp(const HttpRequest& request) override;
    SocketAdmission AdmitSocket(const HttpRequest& upgrade) override;
    void OnSocketText(ConnectionId id, std::string_view text) override;
    void OnSocketClosed(ConnectionId id) override;
    void Tick() override;

    // Reads the state file of the options, if any; false with the reason when it cannot be used.
    bool LoadState(std::string& error);
    // Writes the state file now and waits for it (while the server runs it is handed to the writer about
    // once a second when something changed).
    void SaveState();

    const std::string& AdminToken() const { return state_->adminToken; }
    ServerState& State() { return *state_; }

private:
    struct Route {
        bool needsLogin = true;
        std::function<ApiResult(const ApiCall&)> handler;
    };

    void AddRoutes();
    ApiResult CallApi(std::string_view path, const HttpRequest& request);
    ApiResult CallAdmin(std::string_view action, const HttpRequest& request);
    const Session* RequestSession(const HttpRequest& request, const Params& params) const;
    // True when matches began.
    bool HandleTournamentTick();
    void HandleMatchRequest(ConnectionId id, const std::string& userId, nlohmann::json message);

    std::unique_ptr<ServerState> state_;
    std::optional<StateFile> stateFile_;
    ILoops* loops_ = nullptr;
    std::int64_t savedAt_ = 0;
    // Sockets admitted since the last tick.
    std::vector<ConnectionId> joined_;
    AccountApi accounts_;
    LobbyApi lobby_;
    AdminApi admin_;
    std::map<std::string, Route, std::less<>> routes_;
};

}  // namespace Zorvik::Server
