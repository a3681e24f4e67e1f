#pragma once

#include <cstdint>
#include <memory>

#include "gameplay/MatchState.h"
#include "net/TournamentData.h"

namespace Zorvik::Testing {

// The tournament the match tests' game starts belong to.
constexpr std::int64_t RegisteredTournament = 7;

// As an accepted join leaves the player: registered in this tournament.
inline void RegisterIn(GamePlay::MatchState& match, std::int64_t tournament) {
    match.tournamentInfo = std::make_shared<Networking::TournamentList>();
    match.tournamentInfo->tournament_id = tournament;
    match.hasJoinedTournament = true;
}

}  // namespace Zorvik::Testing
