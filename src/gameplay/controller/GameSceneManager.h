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
class SkippedThreeChancesPanel;
struct MatchState;

// The match scene's root component: the scene objects the controller works on, the last-move flag
// that makes a match result wait for the last token to finish, and the relay of the held result.
class GameSceneManager : public Engine::Component {
public:
    // The live one; null while no match scene runs.
    static inline GameSceneManager* instance = nullptr;
    // The relay the controller hears the match result through.
    static inline Engine::Event<const MatchCompleteData&> MatchCompleteGameData;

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
    std::vector<Engine::Ref<Engine::GameObject>> _inactivePlayersMask;
    // The pages the controller opens.
    Engine::Ref<MiscellaneousPanel> miscellaneousPanel;
    Engine::Ref<GameOverPanel> gameOverPanel;
    Engine::Ref<SkippedThreeChancesPanel> removedPlayerPanel;
    Engine::Ref<GameplayUIController> gameplayUIController;

    // A last turn update moved a token whose walk has not finished yet.
    bool lastTurnUpdate = false;

    // Whether a match result must wait for the last move: false while no match scene runs.
    static bool IsLastTurnPending() { return instance && instance->lastTurnUpdate; }
    static void SetLastTurnPending(bool pending) {
        if (instance) instance->lastTurnUpdate = pending;
    }

    // Called when a token's walk ends: passes a held result on, or lets the next one through.
    void CheckForMatchComplete();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    MatchState& match_;
};

}  // namespace Zorvik::GamePlay
