#pragma once

#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "gameplay/protocol/MatchEventReceivers.h"
#include "net/SceneUnloadHook.h"

namespace Zorvik::GamePlay {
class GameSceneManager;
class PublisherEvent;
struct MatchState;

// The match pushes, for one owner. Several owners create their own instance and every live instance
// hears every push. Before calling its slots the instance stores the record in its match state (see each
// slot). Like every receiver, an instance stops hearing pushes at the next scene unload. The match
// controller's instance is given the match's hub (`events`), which chat messages go to, and the match
// scene's root component (`scene`), which holds a result back while the last move walks.
class GamePlaySocketEventsListenerManager {
public:
    explicit GamePlaySocketEventsListenerManager(MatchState& match, PublisherEvent* events = nullptr,
                                                 GameSceneManager* scene = nullptr);
    ~GamePlaySocketEventsListenerManager();
    GamePlaySocketEventsListenerManager(const GamePlaySocketEventsListenerManager&) = delete;
    GamePlaySocketEventsListenerManager& operator=(const GamePlaySocketEventsListenerManager&) = delete;

    // Stored as gameStartData; the board of an earlier match no longer counts.
    Engine::Event<const GameStartEventData&> GameStartTriggered;
    // Only once the current board is set up.
    Engine::Event<const DiceThrowResEventData&> DiceThrowTriggered;
    // Only once the current board is set up.
    Engine::Event<const TurnUpdateEventData&> TurnUpdatedTriggered;
    // Stored as matchCompleteData; not raised while the scene's last move is still walking.
    Engine::Event<const MatchCompleteData&> MatchCompleteTriggered;
    // Stored as roomLeftData.
    Engine::Event<const UserRoomLeftEventData&> UserLeftRoomTriggered;
    // The board must be built again from it.
    Engine::Event<const RoomStateResEventData&> RoomStateUpdated;
    Engine::Event<> InvalidRoomReceived;
    // The server refused one of this client's requests.
    Engine::Event<const RequestRefusedEventData&> RequestRefusedTriggered;

    // Raised after UserLeftRoomTriggered, by every instance. Chat messages go to the hub's OnRoomChat,
    // once per push whatever the number of instances given that hub.
    Engine::Event<> OnPlayerLeft;

private:
    void OnGameStart(const GameStartEventData& data);
    void OnDiceThrow(const DiceThrowResEventData& data);
    void OnTurnUpdate(const TurnUpdateEventData& data);
    void OnMatchComplete(const MatchCompleteData& data);
    void OnUserRoomLeft(const UserRoomLeftEventData& data);
    void OnRoomState(const RoomStateResEventData& data);
    void OnRoomChatReceived(const RoomChatData& data);
    // Effects that must happen once per push are left to the first live instance still registered
    // (with the same hub, for what goes to the hub).
    bool IsFirstListening() const;
    bool IsFirstListeningWithHub() const;
    // The server accepted this player's join of the tournament (its join answer, or the joined
    // tournament of its list); a start for any other tournament must not take the player out of the lobby.
    bool IsRegisteredIn(std::int64_t tournamentId) const;

    MatchState& match_;
    Engine::Ref<PublisherEvent> events_;
    Engine::Ref<GameSceneManager> scene_;

    GameStartEventReceiver gameStart_;
    DiceThrowEventReceiver diceThrow_;
    TurnUpdateEventReceiver turnUpdate_;
    MatchCompleteEventReceiver matchComplete_;
    UserRoomLeftEventReceiver userRoomLeft_;
    InvalidRoomEventReceiver invalidRoom_;
    RoomStateEventReceiver roomState_;
    RequestRefusedEventReceiver requestRefused_;
    RoomChatEventReceiver roomChat_;
    Networking::SceneUnloadHook unloadHook_;
};

}  // namespace Zorvik::GamePlay
