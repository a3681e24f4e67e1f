#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "net/BaseRestAPIHandler.h"
#include "net/ResponseMessage.h"

namespace Zorvik::Lobby {

// The answer of "tournament/join"; only the envelope matters (1017: the wallet cannot pay the fee).
struct TournamentJoinEventData : Networking::ResponseMessage {
    std::int64_t tournament_id = 0;
    int has_joined = 0;
};

// The answer of "tournament/cancel".
struct CancelTournamentAPIData : Networking::ResponseMessage {
    std::int64_t tournament_id = 0;
};

void from_json(const nlohmann::json& json, TournamentJoinEventData& data);
void from_json(const nlohmann::json& json, CancelTournamentAPIData& data);

// "tournament/join": registers the signed-in user for one tournament.
class TournamentJoinEventHandler : public Networking::RestAPIHandler<TournamentJoinEventData> {
public:
    static constexpr const char* MethodPath = "tournament/join";

    TournamentJoinEventHandler(Engine::Ref<Networking::RestApiManager> rest, std::int64_t tournamentId,
                               Callback onSuccess, Callback onFail);

    void SendPostRequest() override;

private:
    std::int64_t tournamentId_;
};

// "tournament/cancel": withdraws the user's current registration; it names no tournament.
class CancelTournamentAPIHandler : public Networking::RestAPIHandler<CancelTournamentAPIData> {
public:
    static constexpr const char* MethodPath = "tournament/cancel";

    using RestAPIHandler::RestAPIHandler;

    void RequestCancelTournament(Callback onSuccess, Callback onFail);
    void SendPostRequest() override;
};

}  // namespace Zorvik::Lobby
