#pragma once

#include <cstdint>

#include "engine/Event.h"

namespace Zorvik::Lobby {

// The lobby's notifications about the player's registration, raised by the cards, the list, the join
// popup and the registration, and followed by the cards, the list and the filter. The home page owns
// them: it outlives every piece of the lobby that raises or follows them.
struct TournamentJoinEvents {
    TournamentJoinEvents() = default;
    TournamentJoinEvents(const TournamentJoinEvents&) = delete;
    TournamentJoinEvents& operator=(const TournamentJoinEvents&) = delete;

    // The tournament the user is registered in, as the lobby learns it; -1 after a failed join.
    Engine::Event<std::int64_t> OnTournamentJoined;
    // The join confirmation opened (true) or closed (false).
    Engine::Event<bool> OnTournamentJoinProcessInitiated;
    // The user's own cancellation of a registration completed.
    Engine::Event<> OnCancelTournament;
    // The registration changed (joined, refused, withdrawn, cancelled by the server): the tournament
    // list is fetched again from its first page.
    Engine::Event<> OnRegistrationChanged;
};

}  // namespace Zorvik::Lobby
