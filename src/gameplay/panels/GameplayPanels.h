#pragma once

#include "engine/Scene.h"

namespace Zorvik::GamePlay {

class GameplayUIController;
class MiscellaneousPanel;
class SideMenuGameplayScreenController;
class LeaveGamePopup;
class TimerEndPopup;
class FinalMovePopup;
class SkippedThreeChancesPanel;
class PublisherEvent;
struct MatchState;

struct GameplayPanels {
    MiscellaneousPanel* overlay = nullptr;
    GameplayUIController* ui = nullptr;
    SideMenuGameplayScreenController* sideMenu = nullptr;
    LeaveGamePopup* leavePopup = nullptr;
    TimerEndPopup* timerEndPopup = nullptr;
    FinalMovePopup* finalMovePopup = nullptr;
    SkippedThreeChancesPanel* removedPage = nullptr;
};

// The pages around the board, each a root of the scene drawn above the board:
//   Gameplay/GameplayHeader/{Bar, MenuButton, PrizePool/{Caption, PrizePoolText}, BackButton,
//     ReachHomePopup, HandPointer, DustEffect, ConfettiEffect, FireworksEffect, TapCounter}
//   Gameplay/MiscellaneousPanel/{Clock/{Icon, GameTimerText}, ChatButton, Toast/ToastText,
//     BuildVersion}          (the overlay page, opened by the controller at set-up)
//   Gameplay/SideMenu/Panel/{BoosterGuideButton, PointsGuideButton, LeaveGameButton, BackButton,
//     DebugDice/Input}
//   Gameplay/LeaveGamePopup/Panel/{Ribbon/Title, Text, PointsText, YesButton, NoButton, BackButton}
//   Gameplay/TimerEndPopup/Panel/..., Gameplay/FinalMovePopup/Panel/{..., Text}
//   Gameplay/SkippedThreeChancesPanel/Panel/{..., QuitButton}
// Every page starts hidden; the header shows at once. The pages play from `match` and raise and hear
// the match's `events`.
GameplayPanels BuildGameplayPanels(Engine::Scene& scene, MatchState& match, PublisherEvent& events);

}  // namespace Zorvik::GamePlay
