#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/protocol/MatchEventData.h"
#include "ui/LoadingScreen.h"

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::GamePlay {
class GameBoardManager;
class GameSceneManager;
class House;
class Player;
class PublisherEvent;
class SideMenuGameplayScreenController;
struct MatchState;

// The match being played: seats, houses, tokens and panels, built from a game start (or a room state
// converted into one) and kept in step with the server's results. It never decides a rule: every
// position, capture, score and turn comes from the server.
class GamePlayManager : public Engine::Component {
public:
    // Plays the start, the sixes and the chat; set by the match's builder.
    Engine::Ref<Audio::AudioManager> audio;

    // Blue, Green, Red, Yellow, and the seat panel of each at the same index.
    std::vector<Engine::Ref<House>> houseList;
    std::vector<Engine::Ref<Player>> seatPanels;
    // Its debug dice input shows, and reaches the local house, when the room state allows it.
    Engine::Ref<SideMenuGameplayScreenController> sideMenu;
    Engine::Ref<Engine::GameObject> boardTransform;
    Engine::Ref<Engine::GameObject> pathsTransform;
    Engine::Ref<Engine::GameObject> gameplayScreenTransform;
    Engine::Ref<Engine::GameObject> playerContainerTransform;
    // The match's hub: rolls, sixes and chat messages are heard there.
    Engine::Ref<PublisherEvent> events;
    // The scene's root component: its objects, pages and the relay of the held result.
    Engine::Ref<GameSceneManager> scene;
    // The busy overlay, taken away once the match is set up or left.
    Engine::Ref<UI::LoadingScreen> loading;

    GameStartEventData gameStartGameEventData;
    std::unique_ptr<GameBoardManager> boardManager;
    // Seated users.
    std::map<std::string, Engine::Ref<House>> houses;
    std::map<std::string, Engine::Ref<Player>> players;
    Engine::Ref<House> lastPlayedHouse;
    int lastTurnIndex = 0;

    explicit GamePlayManager(MatchState& match);
    ~GamePlayManager() override;

    void OnGameStarted(const GameStartEventData& gameStart);
    void StartGame();
    void OnRoomStateReceived(const RoomStateResEventData& roomState);
    void OnDiceThrown(const DiceThrowResEventData& diceResult);
    // Logged; a refused roll offers the die again while the local turn lasts.
    void OnRequestRefused(const RequestRefusedEventData& refusal);
    void OnTurnUpdated(const TurnUpdateEventData& turnUpdate);
    void OnMatchCompleted(const MatchCompleteData& matchComplete);
    void OnUserLeftRoom(const UserRoomLeftEventData& userLeft);
    // Someone left the room: no enabled token bounces any more.
    void StopTokenBounces();
    void UpdatePoints(const std::string& userId, float points);
    void ShowCurrentPlayersTurn(const TurnUpdateEventData& turnUpdate);
    void SetRolledSix(int value);
    void OnDiceRolled();
    void OnRoomChat(const RoomChatData& message);

    House* HouseOf(const std::string& userId) const;
    Player* PanelOf(const std::string& userId) const;
    // The seat panel beside a house, or null.
    Player* PanelOfHouse(const House* house) const;
    bool IsSetUp() const { return setUp_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The side menu's debug dice follow the local player's "magic_dice" in the room state.
    void AllowDebugDice(const RoomStateResEventData& roomState);
    void ClearSeats();
    void SpawnPlayers(const GameStartEventData& gameStart);
    void SeatPlayer(House* house, Player* panel, const GameStartEventActivePlayer& player, int seatNumber,
                    int seatCount);
    void WirePanel(Player* panel, House* house);
    void StartBoard(const GameStartEventData& gameStart);
    void OnBoardTurnUpdate(const TurnUpdateEventData& turnUpdate);
    // turnNumber counts the turn updates heard; only the latest one starts the next turn.
    void CheckForAttack(const TurnUpdateEventData& turnUpdate, int turnNumber);
    void StartCurrentHouseTurn(const TurnUpdateEventData& turnUpdate);
    void UpdateCrowns();
    void SendStartAnalytics(const GameStartEventData& gameStart) const;
    std::string LocalUserId() const;
    bool IsLocal(const std::string& userId) const { return !userId.empty() && userId == LocalUserId(); }

    struct PanelWiring {
        Engine::Ref<Player> panel;
        Engine::EventToken canMove = 0;
        Engine::EventToken stopped = 0;
        Engine::EventToken mask = 0;
    };
    std::vector<PanelWiring> wiring_;
    Engine::EventToken sixToken_ = 0;
    Engine::EventToken rolledToken_ = 0;
    Engine::EventToken chatToken_ = 0;
    Engine::EventToken resultToken_ = 0;
    Engine::EventToken debugDiceToken_ = 0;
    bool setUp_ = false;
    int turnUpdatesHeard_ = 0;
    MatchState& match_;
};

}  // namespace Zorvik::GamePlay
