/*
 * Joins the server's parts and carries out what touches several of them: ending sessions,
 * refunding entry fees and booking match results. The fee of a started match stays in matchFees
 * until OnMatchResult drops it, and HeldFees lists those still at stake together with the open
 * registrations. Fees handed to RefundLost are paid back at once, while their news waits in
 * untoldRefunds until TellRefunds finds a socket of the player.
 */
#include "ServerState.h"

#include <algorithm>
#include <iterator>

#include "Crypto.h"

namespace Zorvik::Server {

namespace {

// A lost match names its room, so the player learns that a match, not a registration, was cancelled.
nlohmann::json CancelPushJson(const CancelledRegistration& cancelled) {
    nlohmann::json data{{"tournament_id", cancelled.tournamentId}};
    if (cancelled.roomId != 0) data["room_id"] = cancelled.roomId;
    return data;
}

std::optional<std::chrono::milliseconds> BotFillDelay(const ServerOptions& options) {
    if (!options.fillWithBotsSeconds) return std::nullopt;
    // 2.5 seconds become 2500 ms; the cast drops any fraction of a millisecond.
    return std::chrono::milliseconds(static_cast<std::int64_t>(*options.fillWithBotsSeconds * 1000.0));
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here, so
// options and clock must be declared ahead of the members that read them. The parameter is moved
// from at once; the later initialisers read the member.
ServerState::ServerState(ServerOptions serverOptions, const IClock& serverClock, OtpSink otpSink)
    : options(std::move(serverOptions)),
      clock(serverClock),
      adminToken(options.adminToken.empty() ? RandomHex(16) : options.adminToken),
      otp(clock, std::move(otpSink)),
      hub(options.maxSocketsPerUser),
      tournaments(clock, DefaultTournaments(), options.registrationSeconds, BotFillDelay(options)),
      hall(
          clock, options,
          [this](const std::vector<std::string>& userIds, int eventType, const nlohmann::json& data) {
              hub.ToUsers(userIds, eventType, data);
          },
          [this](const MatchResult& result) { OnMatchResult(result); },
          [this](const std::string& userId) { return hub.NewestOf(userId); }) {
    wallet.SetChangeListener([this](const std::string& userId, const Balances& balances) {
        hub.ToUser(userId, PushEvent::WalletBalanceUpdated, WalletPushJson(userId, balances));
    });
}

// Ends one sign-in and closes its sockets; an unknown token does nothing. A pushEvent of 0 closes
// them without a push.
void ServerState::EndSession(const std::string& token, int pushEvent, std::uint16_t closeCode) {
    const Session* session = sessions.Find(token);
    if (!session) return;
    // Copied before Revoke, so that nothing reads the session afterwards.
    const std::string userId = session->userId;
    sessions.Revoke(token);
    if (pushEvent != 0) {
        // The push has to come before CloseToken, which forgets the sockets; ToConnection would
        // then find none of them.
        for (ConnectionId id : hub.ConnectionsOf(token))
            hub.ToConnection(id, pushEvent, {{"user_id", userId}});
    }
    hub.CloseToken(token, closeCode, "session ended");
}

void ServerState::EndAllSessions(const std::string& userId, int pushEvent, std::uint16_t closeCode) {
    for (const Session& session : sessions.SessionsOf(userId))
        EndSession(session.token, pushEvent, closeCode);
}

// A roomId of 0 marks a registration whose match had not started: the wallet entry then refers to
// "tournament:3", say, instead of "room:7". A free entry makes no wallet entry, but the player is
// still told if notify is set.
void ServerState::Refund(const CancelledRegistration& cancelled, bool notify) {
    const std::string reference = cancelled.roomId != 0
                                      ? "room:" + std::to_string(cancelled.roomId)
                                      : "tournament:" + std::to_string(cancelled.tournamentId);
    const Balances& paid = cancelled.registration.paid;
    if (paid.Total() > 0) wallet.Apply(cancelled.registration.userId, paid, "entry_refund", reference, Now());
    if (notify)
        hub.ToUser(cancelled.registration.userId, PushEvent::TournamentCancel, CancelPushJson(cancelled));
}

// The room id stored with each fee is what lets OnMatchResult find it again and Refund name the
// match.
void ServerState::RecordMatchFees(std::int32_t roomId, const SeatingGroup& group) {
    for (const Registration& registration : group.players)
        matchFees.push_back({group.terms.id, registration, roomId});
}

std::vector<CancelledRegistration> ServerState::HeldFees() const {
    std::vector<CancelledRegistration> held = tournaments.OpenRegistrations();
    // A player who left the match gave the fee up.
    std::copy_if(
        matchFees.begin(), matchFees.end(), std::back_inserter(held),
        [this](const CancelledRegistration& fee) { return hall.IsPlaying(fee.registration.userId); });
    return held;
}

// Refunds without a push and queues the news for TellRefunds.
void ServerState::RefundLost(const std::vector<CancelledRegistration>& lost) {
    for (const CancelledRegistration& fee : lost) {
        Refund(fee, false);
        untoldRefunds.push_back(fee);
    }
}

void ServerState::TellRefunds(ConnectionId id) {
    const Connection* connection = hub.Find(id);
    if (!connection) return;
    const std::string userId = connection->userId;
    // Moves this user's refunds behind all the others and keeps both groups in order, so the tail
    // can be sent and then erased.
    const auto told = std::stable_partition(
        untoldRefunds.begin(), untoldRefunds.end(),
        [&](const CancelledRegistration& fee) { return fee.registration.userId != userId; });
    if (told == untoldRefunds.end()) return;
    // The balance goes out once, ahead of the cancellations: two refunds make one balance push and
    // two cancel pushes, all to this socket. The erase below means that the user's next socket is
    // not told again.
    hub.ToConnection(id, PushEvent::WalletBalanceUpdated, WalletPushJson(userId, wallet.Get(userId)));
    for (auto it = told; it != untoldRefunds.end(); ++it)
        hub.ToConnection(id, PushEvent::TournamentCancel, CancelPushJson(*it));
    untoldRefunds.erase(told, untoldRefunds.end());
}

void ServerState::PushJoinedCount(std::int64_t tournamentId) {
    hub.ToAll(
        PushEvent::TournamentDataUpdate,
        {{"tournament_id", tournamentId}, {"joined_player_count", tournaments.JoinedCount(tournamentId)}});
}

void ServerState::OnMatchResult(const MatchResult& result) {
    // Once the result is in, the match's fees are no longer held, so HeldFees cannot offer them
    // for a refund on top of the winnings.
    std::erase_if(matchFees, [&](const CancelledRegistration& fee) { return fee.roomId == result.roomId; });
    const std::string reference = "room:" + std::to_string(result.roomId);
    for (const PlayerResult& player : result.players) {
        if (player.isBot) continue;
        User* user = users.Find(player.userId);
        if (!user) continue;
        ++user->matchesPlayed;
        if (player.rank == 1) ++user->wins;
        user->kills += player.killCount;
        // Inserted at the front, so the newest game comes first.
        user->history.insert(user->history.begin(), GameRecord{result.roomId, player.rank, player.amountWon});
        // Winnings depend on the amount, not the rank: a second place that won 50 is paid 50 but
        // adds no win.
        if (player.amountWon > 0)
            wallet.Apply(user->id, {0, player.amountWon, 0}, "winnings", reference, Now());
    }
}

}  // namespace Zorvik::Server
