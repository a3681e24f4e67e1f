#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "gameplay/controller/MatchControllerBuilder.h"
#include "scenes/GameContext.h"

namespace Zorvik::Scenes {

// The four-house board under parent, 696 units square and centred, leaving room above and below for the
// seat panels:
//   Board (GameBoardPathNodeData) /Frame/Grid/{BlueYard…, Squares, Home, Paths/{Track01 … Track52,
//   BlueLane1 … BlueLane5, BlueHome, …}, BlueHouse (House)/{BaseSlots/Slot1 … Slot4, DiceButton (Dice),
//   DiceMask, SeatPanel}, GreenHouse, RedHouse, YellowHouse}
// Tokens (PawnBlue1 … PawnYellow4) are created when a house is seated. DiceManager and the match's
// event hub (PublisherEvent) sit on parent. The houses and dice play from `match`.
GamePlay::MatchBoard BuildMatchBoard(Engine::GameObject* parent, GamePlay::MatchState& match);

// The match scene: Gameplay/GameplayCanvas with its background and the board.
void BuildGameplayScene(Engine::Scene& scene, GameContext& context);

}  // namespace Zorvik::Scenes
