/*
 * Runs registration windows that close and reopen on the clock, and sorts their players into
 * groups for rooms. Register puts a player into a window; when a Tick finds the window due, Close
 * cuts its players into full groups, and the remainder either waits for bots or is cancelled.
 * Nothing moves between Ticks, so the caller has to call it regularly and act on the groups,
 * cancellations and restarts it returns. No money is moved here: registrations only carry what was
 * paid, for the caller to refund.
 */
#include "Tournaments.h"

#include <algorithm>

namespace Zorvik::Server {

using std::chrono::milliseconds;

namespace {

// Widened before multiplying: from 2,147,484 seconds on, the product would no longer fit a 32-bit
// int.
milliseconds Seconds(int seconds) { return milliseconds(static_cast<std::int64_t>(seconds) * 1000); }

bool Contains(const std::vector<Registration>& registrations, const std::string& userId) {
    return std::any_of(registrations.begin(), registrations.end(),
                       [&](const Registration& r) { return r.userId == userId; });
}

std::optional<Registration> Take(std::vector<Registration>& registrations, const std::string& userId) {
    const auto it = std::find_if(registrations.begin(), registrations.end(),
                                 [&](const Registration& r) { return r.userId == userId; });
    if (it == registrations.end()) return std::nullopt;
    // Copied out first, because erase moves the later players down over this place. Their order
    // stays the same, and with it who sits together when the window closes.
    Registration taken = *it;
    registrations.erase(it);
    return taken;
}

// The pool is the sum of the prizes, so the two cannot disagree: 18 + 12 + 6 gives 36.
TournamentTerms Terms(std::int64_t id, int type, int fee, std::array<double, 4> prizes, int seconds) {
    double pool = 0;
    for (const double prize : prizes) pool += prize;
    return TournamentTerms{id, type, fee, pool, prizes, seconds};
}

template <typename Windows>
auto* FindIn(Windows& windows, std::int64_t id) {
    const auto it =
        std::find_if(windows.begin(), windows.end(), [id](const auto& w) { return w.terms.id == id; });
    return it == windows.end() ? nullptr : &*it;
}

}  // namespace

// The upper limits belong to their band: a fee of 10 is band 1, 11 is band 2, 100 is band 3 and
// 101 is band 4.
int EntryAmountBand(int entryFee) {
    if (entryFee <= 10) return 1;
    if (entryFee <= 50) return 2;
    if (entryFee <= 100) return 3;
    return 4;
}

// Each fee comes as a pair, the odd id with two seats and the even one with four. At a fee of 25,
// two entries make 50 and the winner gets 45; four entries make 100 and the prizes are 45 + 30 +
// 15 = 90.
std::vector<TournamentTerms> DefaultTournaments() {
    // Prizes are whole rupees: ninety per cent of the entries, split 50/30/20 among three winners of four.
    return {
        Terms(1, 2, 5, {9, 0, 0, 0}, 60),       Terms(2, 1, 5, {9, 6, 3, 0}, 60),
        Terms(3, 2, 10, {18, 0, 0, 0}, 120),    Terms(4, 1, 10, {18, 12, 6, 0}, 120),
        Terms(5, 2, 25, {45, 0, 0, 0}, 180),    Terms(6, 1, 25, {45, 30, 15, 0}, 180),
        Terms(7, 2, 50, {90, 0, 0, 0}, 300),    Terms(8, 1, 50, {90, 60, 30, 0}, 300),
        Terms(9, 2, 100, {180, 0, 0, 0}, 300),  Terms(10, 1, 100, {180, 120, 60, 0}, 300),
        Terms(11, 2, 500, {900, 0, 0, 0}, 600), Terms(12, 1, 500, {900, 600, 300, 0}, 600),
    };
}

Tournaments::Tournaments(const IClock& clock, std::vector<TournamentTerms> allTerms,
                         std::optional<int> registrationOverride, std::optional<milliseconds> botFillDelay)
    : clock_(clock), botFillDelay_(botFillDelay) {
    const milliseconds now = clock_.Now();
    for (TournamentTerms& terms : allTerms) {
        if (registrationOverride) terms.registrationSeconds = *registrationOverride;
        // Applies to the override as well. Tick divides by this duration, so it must not be zero.
        terms.registrationSeconds = std::max(1, terms.registrationSeconds);
        windows_.push_back(Window{terms, now + Seconds(terms.registrationSeconds), {}});
    }
}

Tournaments::Window* Tournaments::FindWindow(std::int64_t id) { return FindIn(windows_, id); }

const Tournaments::Window* Tournaments::FindWindow(std::int64_t id) const { return FindIn(windows_, id); }

// The pointer stays valid as long as this object does, since windows are added in the constructor
// only.
const TournamentTerms* Tournaments::Find(std::int64_t id) const {
    const Window* window = FindWindow(id);
    return window ? &window->terms : nullptr;
}

std::optional<std::int64_t> Tournaments::RegisteredIn(const std::string& userId) const {
    for (const Window& window : windows_) {
        if (Contains(window.registered, userId)) return window.terms.id;
    }
    // A player left over from a closed window still counts as registered until bots fill the
    // group, although that window has already restarted.
    for (const Waiting& waiting : waiting_) {
        if (Contains(waiting.group.players, userId)) return waiting.group.terms.id;
    }
    return std::nullopt;
}

// Counts the current window only, not the players waiting for bots. An unknown id gives 0.
int Tournaments::JoinedCount(std::int64_t id) const {
    const Window* window = FindWindow(id);
    return window ? static_cast<int>(window->registered.size()) : 0;
}

// Nothing is checked here: the caller must make sure that the id exists, since an unknown one
// drops the registration, and that the player is not registered already.
void Tournaments::Register(std::int64_t id, Registration registration) {
    if (Window* window = FindWindow(id)) window->registered.push_back(std::move(registration));
}

std::optional<CancelledRegistration> Tournaments::Withdraw(const std::string& userId) {
    for (Window& window : windows_) {
        if (auto taken = Take(window.registered, userId))
            return CancelledRegistration{window.terms.id, *taken};
    }
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (auto taken = Take(it->group.players, userId)) {
            // Read before the erase below, which ends the life of the group.
            const std::int64_t id = it->group.terms.id;
            // An empty group has to go, or Tick would later hand over a room without a single
            // player.
            if (it->group.players.empty()) waiting_.erase(it);
            return CancelledRegistration{id, *taken};
        }
    }
    return std::nullopt;
}

// Groups that Tick has returned are no longer listed, so from then on the caller has to keep track
// of their fees.
std::vector<CancelledRegistration> Tournaments::OpenRegistrations() const {
    std::vector<CancelledRegistration> open;
    for (const Window& window : windows_) {
        for (const Registration& r : window.registered) open.push_back({window.terms.id, r});
    }
    for (const Waiting& waiting : waiting_) {
        for (const Registration& r : waiting.group.players) open.push_back({waiting.group.terms.id, r});
    }
    return open;
}

void Tournaments::Close(Window& window, TournamentTick& tick) {
    const std::size_t seats = static_cast<std::size_t>(window.terms.Seats());
    std::vector<Registration>& players = window.registered;
    std::size_t start = 0;
    // Ten players at four seats give the groups 0-3 and 4-7; start ends at 8, and players 8 and 9
    // are the rest. Earlier registrations are seated first.
    for (; start + seats <= players.size(); start += seats) {
        const auto first = players.begin() + static_cast<std::ptrdiff_t>(start);
        tick.ready.push_back({window.terms, {first, first + static_cast<std::ptrdiff_t>(seats)}});
    }
    if (start < players.size()) {
        SeatingGroup rest{window.terms,
                          {players.begin() + static_cast<std::ptrdiff_t>(start), players.end()}};
        if (botFillDelay_) {
            // Counted from the planned end of the window, not from now, so a late Tick does not
            // lengthen the wait.
            waiting_.push_back({std::move(rest), window.end + *botFillDelay_});
        } else {
            for (Registration& r : rest.players) tick.cancelled.push_back({window.terms.id, std::move(r)});
        }
    }
    players.clear();
    // Reported even when nobody had joined.
    tick.restarted.push_back(window.terms.id);
}

TournamentTick Tournaments::Tick() {
    TournamentTick tick;
    const milliseconds now = clock_.Now();
    for (Window& window : windows_) {
        if (window.end > now) continue;
        Close(window, tick);
        // For a 60 s window that ended at 100 s, with the clock at 250 s: 150 / 60 is 2, plus 1
        // makes 3, and the end moves by 180 s to 280 s. The result always lies after now, and the
        // windows keep their rhythm.
        const milliseconds duration = Seconds(window.terms.registrationSeconds);
        // A long pause (a stopped clock, a suspended machine) skips the windows nobody could join.
        window.end += duration * ((now - window.end) / duration + 1);
    }
    // Runs after the windows, so a group whose wait is already over goes out in the same Tick that
    // closed its window.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->fillAt > now) {
            ++it;
            continue;
        }
        tick.ready.push_back(std::move(it->group));
        it = waiting_.erase(it);
    }
    return tick;
}

nlohmann::json Tournaments::Card(const Window& window, const std::string& userId) const {
    const TournamentTerms& terms = window.terms;
    // Between the end of a window and the next Tick the difference is negative, and the card shows
    // 0.
    const milliseconds left = std::max(milliseconds(0), window.end - clock_.Now());
    const std::int64_t endSeconds = window.end.count() / 1000;
    // Also true for a player waiting for bots, whom participant_count no longer includes.
    const bool joined = RegisteredIn(userId) == terms.id;
    // The remaining time is rounded up: 1 ms left shows as 1 second and 1500 ms as 2, so 0 appears
    // only once the time is over.
    return {{"tournament_type", terms.type},
            {"tournament_id", terms.id},
            {"tournament_end_time", endSeconds},
            {"registration_duration", terms.registrationSeconds},
            {"registration_end_time", endSeconds},
            {"registration_remaining_time", (left.count() + 999) / 1000},
            {"entry_amount", terms.entryFee},
            {"prize_pool", terms.prizePool},
            {"prize_distribution",
             {{"_1", terms.prizes[0]},
              {"_2", terms.prizes[1]},
              {"_3", terms.prizes[2]},
              {"_4", terms.prizes[3]}}},
            {"participant_count", window.registered.size()},
            {"has_joined", joined ? 1 : 0}};
}

nlohmann::json Tournaments::List(const ListQuery& query, const std::string& userId) const {
    // An empty filter lets every value through.
    const auto wanted = [](const std::vector<int>& filter, int value) {
        return filter.empty() || std::find(filter.begin(), filter.end(), value) != filter.end();
    };
    std::vector<const Window*> matching;
    for (const Window& window : windows_) {
        if (wanted(query.types, window.terms.type) &&
            wanted(query.bands, EntryAmountBand(window.terms.entryFee))) {
            matching.push_back(&window);
        }
    }
    nlohmann::json cards = nlohmann::json::array();
    // Pages count from 1, and a page of 0 would wrap around in the unsigned arithmetic. With 12
    // matches and a limit of 5, page 3 starts at index 10 and shows two cards; a page past the end
    // is empty, while total_count stays 12.
    const std::size_t first =
        static_cast<std::size_t>(query.page - 1) * static_cast<std::size_t>(query.limit);
    for (std::size_t i = first; i < matching.size() && i < first + static_cast<std::size_t>(query.limit);
         ++i) {
        cards.push_back(Card(*matching[i], userId));
    }
    return {{"joined_tournament_id", RegisteredIn(userId).value_or(0)},
            {"total_count", matching.size()},
            {"tournament_list", std::move(cards)}};
}

}  // namespace Zorvik::Server
