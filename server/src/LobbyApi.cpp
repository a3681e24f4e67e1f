/*
 * Answers a signed-in player's requests to list, join and leave tournaments and to query a running
 * match. Parameters are validated first, then the shared server state does the work, and refusals
 * leave as ApiError. Every handler dereferences the call's user, so a call must carry one. Joining
 * and cancelling mirror each other: one debits and registers, the other withdraws and refunds, and
 * both then push the new joined count.
 */
#include "LobbyApi.h"

#include <algorithm>

namespace Zorvik::Server {

namespace {

std::vector<int> RequireChoices(const Params& params, std::string_view name, int min, int max) {
    std::vector<int> values = params.RequireIntList(name, 16);
    // An empty list passes, since no value in it is out of range; one stray value refuses the
    // whole list.
    if (std::any_of(values.begin(), values.end(), [&](int v) { return v < min || v > max; })) {
        throw ApiError(ResponseCode::BadRequest, "parameter \"" + std::string(name) + "\" may hold only " +
                                                     std::to_string(min) + " to " + std::to_string(max));
    }
    return values;
}

}  // namespace

ApiResult LobbyApi::TournamentList(const ApiCall& call) {
    ListQuery query;
    query.types = RequireChoices(call.params, "tournament_type_filter", 1, 2);
    query.bands = RequireChoices(call.params, "entry_amount_filter", 1, 4);
    query.page = static_cast<int>(call.params.RequireInt("page", 1, 100'000));
    query.limit = static_cast<int>(call.params.RequireInt("limit", 1, 50));
    return {ResponseCode::Success, "Success", state_.tournaments.List(query, call.user->id)};
}

ApiResult LobbyApi::TournamentJoin(const ApiCall& call) {
    const std::int64_t id = call.params.RequireInt("tournament_id", 1, INT32_MAX);
    const User& user = *call.user;
    const TournamentTerms* terms = state_.tournaments.Find(id);
    if (!terms) throw ApiError(ResponseCode::BadRequest, "There is no tournament " + std::to_string(id));
    // Everything that can refuse the player for a reason other than money is tested before the
    // debit, so none of these refusals needs a refund.
    if (state_.MaintenanceStarted()) {
        throw ApiError(ResponseCode::Maintenance, "The server is under maintenance; no new matches start");
    }
    if (state_.hall.IsPlaying(user.id)) throw ApiError(ResponseCode::Conflict, "You are playing a match");
    if (const auto joined = state_.tournaments.RegisteredIn(user.id)) {
        throw ApiError(ResponseCode::Conflict,
                       "You are already registered in tournament " + std::to_string(*joined));
    }
    const auto paid = state_.wallet.Debit(user.id, terms->entryFee, "entry_fee",
                                          "tournament:" + std::to_string(id), state_.Now());
    if (!paid) throw ApiError(ResponseCode::InsufficientBalance, "Insufficient balance");
    // The registration keeps what the debit returned, and it is made only after the fee was taken.
    state_.tournaments.Register(id, Registration{user.id, *paid});
    state_.PushJoinedCount(id);
    return {ResponseCode::Success, "Joined the tournament", {{"tournament_id", id}, {"has_joined", 1}}};
}

ApiResult LobbyApi::TournamentCancel(const ApiCall& call) {
    // Withdrawing comes first because it yields the registration to refund; a repeated cancel
    // finds none and is refused before any money moves.
    const auto cancelled = state_.tournaments.Withdraw(call.user->id);
    if (!cancelled) throw ApiError(ResponseCode::Conflict, "You are not registered in a tournament");
    state_.Refund(*cancelled, false);
    state_.PushJoinedCount(cancelled->tournamentId);
    return {ResponseCode::Success, "Registration cancelled", {{"tournament_id", cancelled->tournamentId}}};
}

ApiResult LobbyApi::RoomActive(const ApiCall& call) {
    return {ResponseCode::Success, "Success", state_.hall.RoomActive(call.user->id)};
}

ApiResult LobbyApi::RoomUserTurn(const ApiCall& call) {
    return {ResponseCode::Success, "Success", state_.hall.RoomUserTurn(call.user->id)};
}

}  // namespace Zorvik::Server
