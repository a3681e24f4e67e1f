/*
 * Sends the join and cancel requests and reads the tournament fields of their answers. Both
 * handlers store their callbacks first, then name the method, add any parameters and post.
 */
#include "lobby/join/TournamentJoinHandlers.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/JsonFields.h"

namespace Zorvik::Lobby {

void from_json(const nlohmann::json& json, TournamentJoinEventData& data) {
    Core::ReadField(json, "tournament_id", data.tournament_id);
    Core::ReadField(json, "has_joined", data.has_joined);
}

void from_json(const nlohmann::json& json, CancelTournamentAPIData& data) {
    Core::ReadField(json, "tournament_id", data.tournament_id);
}

TournamentJoinEventHandler::TournamentJoinEventHandler(Engine::Ref<Networking::RestApiManager> rest,
                                                       std::int64_t tournamentId, Callback onSuccess,
                                                       Callback onFail)
    : RestAPIHandler(std::move(rest)), tournamentId_(tournamentId) {
    SetCallbacks(std::move(onSuccess), std::move(onFail));
}

void TournamentJoinEventHandler::SendPostRequest() {
    CreateRestAPIParams(MethodPath);
    // Set between naming the method and Post, so the id belongs to this request.
    RestParams().Set("tournament_id", tournamentId_);
    Post();
}

void CancelTournamentAPIHandler::RequestCancelTournament(Callback onSuccess, Callback onFail) {
    // One handler object can serve several withdrawals, so each call sets its own callbacks before
    // sending.
    SetCallbacks(std::move(onSuccess), std::move(onFail));
    SendPostRequest();
}

void CancelTournamentAPIHandler::SendPostRequest() {
    CreateRestAPIParams(MethodPath);
    Post();
}

}  // namespace Zorvik::Lobby
