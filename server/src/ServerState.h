#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Clock.h"
#include "MatchHall.h"
#include "OtpService.h"
#include "PushHub.h"
#include "ServerOptions.h"
#include "SessionStore.h"
#include "Tournaments.h"
#include "UserStore.h"
#include "Wallet.h"

namespace Zorvik::Server {

// Everything the request handlers share; one per server, touched on the core's thread only (the rooms of
// the hall run on their own loops, and push through the hub, which may be called from any thread).
struct ServerState {
    ServerState(ServerOptions serverOptions, const IClock& serverClock, OtpSink otpSink);

    ServerOptions options;
    const IClock& clock;
    std::string adminToken;
    UserStore users;
    SessionStore sessions;
    Wallet wallet;
    OtpService otp;
    PushHub hub;
    Tournaments tournaments;
    MatchHall hall;
    std::int64_t maintenanceStart = 0;
    std::string androidBuildVersion = "1.0.93";
    // The fees paid for the running matches, until each reports its result.
    std::vector<CancelledRegistration> matchFees;
    // Fees of the previous run given back, that their players have not been told of yet.
    std::vector<CancelledRegistration> untoldRefunds;

    std::int64_t Now() const { return clock.UnixSeconds(); }
    bool MaintenanceStarted() const { return maintenanceStart != 0 && Now() >= maintenanceStart; }

    // Revokes the token and closes the sockets opened with it; `pushEvent` (when not 0) reaches them first.
    void EndSession(const std::string& token, int pushEvent, std::uint16_t closeCode);
    void EndAllSessions(const std::string& userId, int pushEvent, std::uint16_t closeCode);
    void Refund(const CancelledRegistration& cancelled, bool notify);
    void RecordMatchFees(std::int32_t roomId, const SeatingGroup& group);
    // What a restart would take from the players: open registrations and the fees of the players still
    // seated in a running match.
    std::vector<CancelledRegistration> HeldFees() const;
    // The previous run ended with these fees held: they go back, and each player hears of it on connecting.
    void RefundLost(const std::vector<CancelledRegistration>& lost);
    // The balance, then one cancellation per refund, to a socket of a player who has not been told yet.
    void TellRefunds(ConnectionId id);
    void PushJoinedCount(std::int64_t tournamentId);
    void OnMatchResult(const MatchResult& result);

    static constexpr double kSignupBonus = 100;
};

}  // namespace Zorvik::Server
