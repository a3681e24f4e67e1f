#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/SceneSwitcher.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "net/RestApiManager.h"
#include "net/WSSocketManager.h"

namespace Zorvik::GamePlay {
struct MatchState;

struct GameStartEventData;
struct RoomStateResEventData;
}  // namespace Zorvik::GamePlay

namespace Zorvik::Networking {
struct UserDataEventData;
}  // namespace Zorvik::Networking
namespace Zorvik::GamePlay {
class GamePlaySocketEventsListenerManager;
class GamePlaySocketEventDispatcherManager;
class RoomActiveEventHandler;
}  // namespace Zorvik::GamePlay

namespace Zorvik::Lobby {
class MainMenuManager;

// The lobby's side of a match start: the server's game start (or a running room found again after a
// restart or a reconnection) fills the hand-over in the match state and starts the countdown that loads
// "Gameplay". Lives in "MainMenu"; one match start per room while it lives.
class MatchStartController : public Engine::Component {
public:
    MatchStartController(GamePlay::MatchState& match, Engine::Ref<Networking::RestApiManager> rest);

    // Its reconnection looks for a room to rejoin; set by the builder before the controller wakes.
    Engine::Ref<Networking::WSSocketManager> socket;
    // Enters the match; none in a test scene.
    Engine::Ref<Core::SceneSwitcher> sceneSwitcher;
    ~MatchStartController() override;

    // Its user data answers tell whether a match still runs; set by the scene's builder.
    Engine::Ref<MainMenuManager> mainMenu;

    // Seconds a rejoin request waits for its room state before the next user data asks again: the state
    // never comes when the socket was not open yet.
    static constexpr double RoomStateWaitSeconds = 10;

    void OnGameStarted(const GamePlay::GameStartEventData& gameStartData);
    // The answer to a rejoin request: the room continues as if it had just started.
    void OnRoomStateUpdated(const GamePlay::RoomStateResEventData& roomState);
    // After "user/master/data": asks for the room state when a match is still running.
    void CheckRoomActiveData(const Networking::UserDataEventData& userData);
    // After a reconnection: asks "room/active" while signed in, and goes back into a running room.
    void CheckForRoomRejoin();

    // A match start is under way (countdown or scene load) for this room; 0 when none.
    std::int32_t StartedRoomId() const { return startedRoomId_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRoomActiveAnswer(std::int32_t roomId);

    // A rejoin check hung on the next completed login.
    std::optional<Engine::EventToken> rejoinOnReady_;

    GamePlay::MatchState& match_;
    std::unique_ptr<GamePlay::GamePlaySocketEventsListenerManager> listeners_;
    std::unique_ptr<GamePlay::GamePlaySocketEventDispatcherManager> dispatcher_;
    Engine::Ref<Networking::RestApiManager> rest_;
    std::unique_ptr<GamePlay::RoomActiveEventHandler> roomActive_;
    std::int32_t startedRoomId_ = 0;
    bool matchStarting_ = false;
    // Real time of the rejoin request still waiting for its room state.
    std::optional<double> rejoinRequestedAt_;
    Engine::EventToken userDataToken_ = 0;
    Engine::EventToken reconnectToken_ = 0;
};

}  // namespace Zorvik::Lobby
