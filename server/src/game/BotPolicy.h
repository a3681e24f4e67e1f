#pragma once

#include <cstddef>
#include <vector>

#include "game/Rules.h"

namespace Zorvik::Server {

// True when an opponent token could land on this token's square with one roll.
bool IsThreatened(const std::vector<BoardPlayer>& board, std::size_t player, int position);

// The pawn id a bot moves with `roll`, 0 when none can move. Prefers captures, then getting home,
// out of the base and out of reach, and avoids squares an opponent can hit; otherwise the most
// advanced token goes.
int ChooseBotMove(const std::vector<BoardPlayer>& board, std::size_t player, int roll);

}  // namespace Zorvik::Server
