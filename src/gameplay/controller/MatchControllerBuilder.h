#pragma once

#include <array>

#include "engine/GameObject.h"

namespace Zorvik::Scenes {
struct MatchBoard;
}

namespace Zorvik::GamePlay {

class GameOverPanel;
class GameSceneManager;
class Player;
struct GameplayPanels;

// The match controller of a built match scene: GameSceneManager, UpdatedGamePlayManager and
// PlayerManager on `root`, wired to the board, the seat panels and the pages. A seat panel left null
// is built under its house's anchor. Once the scene runs, the controller asks to rejoin the room and
// builds the match from the answer.
GameSceneManager* AttachMatchController(Engine::GameObject* root, const Scenes::MatchBoard& board,
                                        const GameplayPanels& panels, GameOverPanel* results,
                                        std::array<Player*, 4> seatPanels = {});

}  // namespace Zorvik::GamePlay
