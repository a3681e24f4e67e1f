#pragma once

#include "ApiCall.h"
#include "ServerState.h"

namespace Zorvik::Server {

// Tournament registration and the REST side of a running match.
class LobbyApi {
public:
    explicit LobbyApi(ServerState& state) : state_(state) {}

    ApiResult TournamentList(const ApiCall& call);
    ApiResult TournamentJoin(const ApiCall& call);
    ApiResult TournamentCancel(const ApiCall& call);
    ApiResult RoomActive(const ApiCall& call);
    ApiResult RoomUserTurn(const ApiCall& call);

private:
    ServerState& state_;
};

}  // namespace Zorvik::Server
