/*
 * Decodes the tournament list and the tournament pushes from JSON, and sends the request for one
 * page of the list. The JSON library finds each from_json by argument-dependent lookup, so the
 * overloads must stay in the namespace of their records. A request first stores its filter and
 * page in the handler, and SendGetRequest then builds the parameters from those members.
 */
#include "net/TournamentData.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/JsonFields.h"

namespace Zorvik::Networking {

using Core::ReadField;

void from_json(const nlohmann::json& json, PrizeDistribution& prizes) {
    ReadField(json, "_1", prizes._1);
    ReadField(json, "_2", prizes._2);
    ReadField(json, "_3", prizes._3);
    ReadField(json, "_4", prizes._4);
}

void from_json(const nlohmann::json& json, TournamentList& tournament) {
    ReadField(json, "tournament_type", tournament.tournament_type);
    ReadField(json, "tournament_id", tournament.tournament_id);
    ReadField(json, "tournament_end_time", tournament.tournament_end_time);
    ReadField(json, "registration_duration", tournament.registration_duration);
    ReadField(json, "registration_end_time", tournament.registration_end_time);
    ReadField(json, "registration_remaining_time", tournament.registration_remaining_time);
    ReadField(json, "entry_amount", tournament.entry_amount);
    ReadField(json, "prize_pool", tournament.prize_pool);
    ReadField(json, "prize_distribution", tournament.prize_distribution);
    ReadField(json, "participant_count", tournament.participant_count);
    ReadField(json, "has_joined", tournament.has_joined);
    int playing = 0;
    // A missing or null figure leaves players_playing empty, which keeps "not reported" apart from
    // a reported 0.
    if (json.contains("players_playing") && !json["players_playing"].is_null()) {
        ReadField(json, "players_playing", playing);
        tournament.players_playing = playing;
    }
}

void from_json(const nlohmann::json& json, TournamentListUserData& data) {
    ReadField(json, "joined_tournament_id", data.joined_tournament_id);
    ReadField(json, "total_count", data.total_count);
    // The cards are what the answer is for: a list that is none is a failed page, not an empty one.
    Core::ReadStrictField(json, "tournament_list", data.tournament_list);
}

// The count is all the update carries, and the id says whose it is.
void from_json(const nlohmann::json& json, TournamentUpdateData& data) {
    Core::ReadStrictField(json, "tournament_id", data.tournament_id);
    Core::ReadStrictField(json, "joined_player_count", data.joined_player_count);
}

void from_json(const nlohmann::json& json, TournamentData& data) {
    Core::ReadStrictField(json, "tournament_id", data.tournament_id);
    // Not strict like the id: a cancelled registration has no match to name, and 0 stands for
    // that.
    ReadField(json, "room_id", data.room_id);
}

void UserLeagueListEventHandler::RequestUserLeagueList(const std::vector<int>& types,
                                                       const std::vector<int>& amounts, int page, int limit,
                                                       Callback onSuccess, Callback onFail) {
    // Stored before sending because SendGetRequest takes no arguments; another call on the same
    // handler overwrites the filter and page.
    types_ = types;
    amounts_ = amounts;
    page_ = page;
    limit_ = limit;
    SetCallbacks(std::move(onSuccess), std::move(onFail));
    SendGetRequest();
}

void UserLeagueListEventHandler::SendGetRequest() {
    CreateRestAPIParams(MethodPath);
    // The dump is compact JSON text: types 1 and 2 travel as "[1,2]", and an empty vector as "[]",
    // so the parameter is present even without a filter.
    RestParams().Set("tournament_type_filter", nlohmann::json(types_).dump());
    RestParams().Set("entry_amount_filter", nlohmann::json(amounts_).dump());
    RestParams().Set("page", page_);
    RestParams().Set("limit", limit_);
    Get();
}

}  // namespace Zorvik::Networking
