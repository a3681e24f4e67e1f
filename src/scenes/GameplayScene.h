#pragma once

#include <array>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Zorvik::GamePlay {
class DiceManager;
class GameBoardPathNodeData;
class House;
}  // namespace Zorvik::GamePlay

namespace Zorvik::Scenes {

// The parts of a built match board.
struct MatchBoard {
    Engine::GameObject* board = nullptr;
    // Parent of every track, home-column and home node: "Board/Frame/Grid/Paths".
    Engine::GameObject* paths = nullptr;
    GamePlay::GameBoardPathNodeData* nodeData = nullptr;
    // Blue, Green, Red, Yellow.
    std::array<GamePlay::House*, 4> houses{};
    GamePlay::DiceManager* diceManager = nullptr;
};

// The four-house board under parent, 696 units square and centred, leaving room above and below for the
// seat panels:
//   Board (GameBoardPathNodeData) /Frame/Grid/{BlueYard…, Squares, Home, Paths/{Track01 … Track52,
//   BlueLane1 … BlueLane5, BlueHome, …}, BlueHouse (House)/{BaseSlots/Slot1 … Slot4, DiceButton (Dice),
//   DiceMask, SeatPanel}, GreenHouse, RedHouse, YellowHouse}
// Tokens (PawnBlue1 … PawnYellow4) are created when a house is seated. DiceManager sits on parent.
MatchBoard BuildMatchBoard(Engine::GameObject* parent);

// The match scene: Gameplay/GameplayCanvas with its background and the board.
void BuildGameplayScene(Engine::Scene& scene);

}  // namespace Zorvik::Scenes
