#pragma once

#include <cstdint>
#include <memory>

#include "core/PlayerData.h"
#include "net/TournamentData.h"

namespace Zorvik::Testing {

// The tournament the match tests' game starts belong to.
constexpr std::int64_t RegisteredTournament = 7;

// As an accepted join leaves the player: registered in this tournament.
inline void RegisterIn(std::int64_t tournament) {
    auto& player = Common::PlayerData::Instance();
    player.tournamentInfo = std::make_shared<Networking::Data::TournamentList>();
    player.tournamentInfo->tournament_id = tournament;
    player.hasJoinedTournament = true;
}

}  // namespace Zorvik::Testing
