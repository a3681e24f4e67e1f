#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Clock.h"
#include "Wallet.h"

namespace Zorvik::Server {

struct TournamentTerms {
    std::int64_t id = 0;
    // 1: four players, three winners; 2: two players, one winner.
    int type = 2;
    int entryFee = 0;
    double prizePool = 0;
    std::array<double, 4> prizes{};
    int registrationSeconds = 60;

    int Seats() const { return type == 1 ? 4 : 2; }
};

// The entry-amount band ids of "entry_amount_filter".
int EntryAmountBand(int entryFee);
std::vector<TournamentTerms> DefaultTournaments();

struct Registration {
    std::string userId;
    // What the entry fee took from each balance, so a refund puts it back where it came from.
    Balances paid;
};

// Players who leave registration together for one room; seats beyond them are filled with bots.
struct SeatingGroup {
    TournamentTerms terms;
    std::vector<Registration> players;
};

struct CancelledRegistration {
    std::int64_t tournamentId = 0;
    Registration registration;
    // The room whose match the fee paid for; 0 while it pays for a registration.
    std::int32_t roomId = 0;
};

struct TournamentTick {
    std::vector<SeatingGroup> ready;
    std::vector<CancelledRegistration> cancelled;
    // Tournaments whose registration window restarted, so their joined count dropped.
    std::vector<std::int64_t> restarted;
};

struct ListQuery {
    std::vector<int> types;
    std::vector<int> bands;
    int page = 1;
    int limit = 10;
};

// The rolling registration windows. When a window closes its players are grouped into rooms; a group with
// empty seats waits for bots when bots are on, and is refunded otherwise.
class Tournaments {
public:
    Tournaments(const IClock& clock, std::vector<TournamentTerms> allTerms,
                std::optional<int> registrationOverride,
                std::optional<std::chrono::milliseconds> botFillDelay);

    const TournamentTerms* Find(std::int64_t id) const;
    // The tournament the user is registered in, open window or waiting for bots.
    std::optional<std::int64_t> RegisteredIn(const std::string& userId) const;
    int JoinedCount(std::int64_t id) const;

    void Register(std::int64_t id, Registration registration);
    std::optional<CancelledRegistration> Withdraw(const std::string& userId);
    // Every registration still holding its fee, in an open window or waiting for bots.
    std::vector<CancelledRegistration> OpenRegistrations() const;

    TournamentTick Tick();
    nlohmann::json List(const ListQuery& query, const std::string& userId) const;

private:
    struct Window {
        TournamentTerms terms;
        std::chrono::milliseconds end{0};
        std::vector<Registration> registered;
    };
    struct Waiting {
        SeatingGroup group;
        std::chrono::milliseconds fillAt{0};
    };

    void Close(Window& window, TournamentTick& tick);
    nlohmann::json Card(const Window& window, const std::string& userId) const;
    Window* FindWindow(std::int64_t id);
    const Window* FindWindow(std::int64_t id) const;

    const IClock& clock_;
    std::optional<std::chrono::milliseconds> botFillDelay_;
    std::vector<Window> windows_;
    std::vector<Waiting> waiting_;
};

}  // namespace Zorvik::Server
