#pragma once

#include "engine/Event.h"

namespace Zorvik::Lobby {

// The lobby's notifications about the player's registration beside those of MainMenuManager
// (TournamentJoined, TournamentJoinProcessInitiated, OnCancelTournament).
struct TournamentJoinEvents {
    // The registration changed (joined, refused, withdrawn, cancelled by the server): the tournament
    // list is fetched again from its first page.
    static inline Engine::Event<> RefreshTournamentList;
};

}  // namespace Zorvik::Lobby
