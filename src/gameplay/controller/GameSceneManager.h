#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Zorvik::GamePlay {
struct MatchCompleteData;

class GameBoardPathNodeData;
class GameOverPanel;
class GameplayUIController;
class MiscellaneousPanel;
class PublisherEvent;
class SkippedThreeChancesPanel;
struct MatchState;

// The match scene's root component: the scene objects the controller works on, the last-move flag
// that makes a match result wait for the last token to finish, and the relay of the held result.
class GameSceneManager : public Engine::Component {
public:
    // The relay the controller hears the match result through.
    Engine::Event<const MatchCompleteData&> OnMatchCompleteGameData;

    explicit GameSceneManager(MatchState& match) : match_(match) {}

    Engine::Ref<GameBoardPathNodeData> gameBoardPathNodeData;
    // The in-match overlay's object.
    Engine::Ref<Engine::GameObject> miscCanvas;
    Engine::Ref<Engine::GameObject> fourPlayerGameboardObj;
    // The board in use, set to the four-house board.
    Engine::Ref<Engine::GameObject> gamePlayObj;
    Engine::Ref<Engine::GameObject> playerContainerTransform;
    // The gameplay screen: board header, seat panels, board.
    Engine::Ref<Engine::GameObject> boardTransform;
    // Hidden when the scene ends.
    std::vector<Engine::Ref<Engine::GameObject>> inactivePlayersMask;
    // The pages the controller opens.
    Engine::Ref<MiscellaneousPanel> miscellaneousPanel;
    Engine::Ref<GameOverPanel> gameOverPanel;
    Engine::Ref<SkippedThreeChancesPanel> removedPlayerPanel;
    Engine::Ref<GameplayUIController> gameplayUIController;
    // The match's hub: the end of the last move lets a held result through.
    Engine::Ref<PublisherEvent> events;

    // A last turn update moved a token whose walk has not finished yet.
    bool lastTurnUpdate = false;

    // Called when a token's walk ends: passes a held result on, or lets the next one through.
    void CheckForMatchComplete();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    MatchState& match_;
    Engine::EventToken lastMoveToken_ = 0;
};

}  // namespace Zorvik::GamePlay
