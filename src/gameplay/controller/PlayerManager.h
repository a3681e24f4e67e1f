#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "account/SignInForm.h"
#include "core/PlayerSettings.h"
#include "core/SceneSwitcher.h"
#include "core/Session.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "gameplay/protocol/GamePlaySocketEventDispatcherManager.h"
#include "gameplay/protocol/GamePlaySocketEventsListenerManager.h"
#include "net/WSSocketManager.h"
#include "net/handlers/GameSocketEventsManager.h"
#include "ui/Overlays.h"

namespace Zorvik::GamePlay {

class GamePlayManager;
class GameSceneManager;
class PublisherEvent;
struct MatchState;

// Turns the match pushes into controller calls, and the leave, the ban and a lost room into scene
// switches. On start it asks the server to rejoin the room; the room state that answers builds the
// board, and a reconnection asks again so the running match continues where it stands.
class PlayerManager : public Engine::Component {
public:
    PlayerManager(Core::PlayerSettings& settings, MatchState& match, Account::SignInForm& signIn,
                  Core::Session& session)
        : settings_(settings), match_(match), signIn_(signIn), session_(session) {}

    Engine::Ref<GamePlayManager> gamePlayManager;
    // The popups and the busy overlay of "Init".
    UI::Overlays overlays;
    // Its reconnection asks for the room again; set by the builder before the manager wakes.
    Engine::Ref<Networking::WSSocketManager> socket;
    // Takes the player back to the lobby; none in a test scene.
    Engine::Ref<Core::SceneSwitcher> sceneSwitcher;
    std::unique_ptr<GamePlaySocketEventsListenerManager> gamePlaySocketEventsListenerManager;
    std::unique_ptr<GamePlaySocketEventDispatcherManager> gamePlaySocketEventDispatcherManager;
    std::unique_ptr<Networking::GameSocketEventsManager> gameSocketEventsManager;
    // The match's hub: its leave request ends the match for this player.
    Engine::Ref<PublisherEvent> events;
    // The scene's root component, which holds a result back while the last move walks.
    Engine::Ref<GameSceneManager> scene;

    void LeaveRoom();
    void OnDiceThrown(const DiceThrowResEventData& diceResult);
    void OnUserLeftRoom(const UserRoomLeftEventData& userLeft);
    void OnRoomNotActive();
    void OnPlayerBanned();
    void OnTurnUpdated(const TurnUpdateEventData& turnUpdate);
    void OnMatchCompleted(const MatchCompleteData& matchComplete);
    void OnInvalidRoomReceived();
    void OnRoomStateReceived(const RoomStateResEventData& roomState);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SignOutBanned();

    Core::PlayerSettings& settings_;
    MatchState& match_;
    Account::SignInForm& signIn_;
    Core::Session& session_;
    GamePlayManager* Manager() const { return gamePlayManager.Get(); }

    std::vector<std::function<void()>> unsubscribe_;
    Engine::EventToken leaveToken_ = 0;
};

}  // namespace Zorvik::GamePlay
