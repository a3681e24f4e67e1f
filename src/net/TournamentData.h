#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "net/BaseRestAPIHandler.h"
#include "net/ResponseMessage.h"

namespace Zorvik::Networking {

// The prize of ranks 1 to 4; two-player tournaments use the first two.
struct PrizeDistribution {
    float _1 = 0;
    float _2 = 0;
    float _3 = 0;
    float _4 = 0;
};

// One tournament of "tournament/list".
struct TournamentList {
    static constexpr int FourPlayer = 1;
    static constexpr int TwoPlayer = 2;

    // FourPlayer (three winners) or TwoPlayer (one winner).
    int tournament_type = 0;
    std::int64_t tournament_id = 0;
    std::int64_t tournament_end_time = 0;
    // Seconds of one registration window; the next starts when one ends.
    int registration_duration = 0;
    std::int64_t registration_end_time = 0;
    // Seconds left in the current window.
    int registration_remaining_time = 0;
    int entry_amount = 0;
    float prize_pool = 0;
    PrizeDistribution prize_distribution;
    int participant_count = 0;
    // 1 when this user is registered in it.
    int has_joined = 0;
    // Players in its matches now, only when the server reports the figure ("players_playing").
    std::optional<int> players_playing;

    bool HasJoined() const { return has_joined == 1; }
};

// The answer of "tournament/list".
struct TournamentListUserData : ResponseMessage {
    // The tournament this user is registered in; 0 when none.
    std::int64_t joined_tournament_id = 0;
    // Tournaments matching the filter over all pages, as the server counted them.
    int total_count = 0;
    std::vector<TournamentList> tournament_list;
};

// Push "TournamentDataUpdate": a tournament's registered count changed.
struct TournamentUpdateData {
    std::int64_t tournament_id = 0;
    int joined_player_count = 0;
};

// Push "TournamentCancel": the tournament whose window was cancelled.
struct TournamentData {
    std::int64_t tournament_id = 0;
    // The match the server lost unfinished (a restart) and refunded; 0 when a registration was cancelled.
    std::int64_t room_id = 0;
};

void from_json(const nlohmann::json& json, PrizeDistribution& prizes);
void from_json(const nlohmann::json& json, TournamentList& tournament);
void from_json(const nlohmann::json& json, TournamentListUserData& data);
void from_json(const nlohmann::json& json, TournamentUpdateData& data);
void from_json(const nlohmann::json& json, TournamentData& data);

// "tournament/list": one page of the tournaments matching a filter.
class UserLeagueListEventHandler : public RestAPIHandler<TournamentListUserData> {
public:
    static constexpr const char* MethodPath = "tournament/list";

    using RestAPIHandler::RestAPIHandler;

    // types and amounts travel as JSON arrays of integers ("[]" for none).
    void RequestUserLeagueList(const std::vector<int>& types, const std::vector<int>& amounts, int page,
                               int limit, Callback onSuccess, Callback onFail);

private:
    void SendGetRequest() override;

    std::vector<int> types_;
    std::vector<int> amounts_;
    int page_ = 1;
    int limit_ = 10;
};

}  // namespace Zorvik::Networking
