#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "account/SignInForm.h"
#include "core/PlayerSettings.h"
#include "core/Session.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "gameplay/protocol/GamePlaySocketEventDispatcherManager.h"
#include "gameplay/protocol/GamePlaySocketEventsListnerManager.h"
#include "net/handlers/GameSocketEventsManager.h"

namespace Zorvik::GamePlay {

namespace UpdatedGamePlay {
class UpdatedGamePlayManager;
}
class MiscellaneousPanel;
struct MatchState;

// Turns the match pushes into controller calls, and the leave, the ban and a lost room into scene
// switches. On start it asks the server to rejoin the room; the room state that answers builds the
// board, and a reconnection asks again so the running match continues where it stands.
class PlayerManager : public Engine::Component {
public:
    // The rejoin check found no running room for the user (the lobby's MatchStartController asks).
    static inline Engine::Event<> roomNotActive;
    PlayerManager(Common::PlayerSettings& settings, MatchState& match, Account::SignInForm& signIn,
                  Common::Session& session)
        : settings_(settings), match_(match), signIn_(signIn), session_(session) {}

    Engine::Ref<UpdatedGamePlay::UpdatedGamePlayManager> gamePlayManager;
    std::unique_ptr<GamePlaySocketEventsListnerManager> gamePlaySocketEventsListnerManager;
    std::unique_ptr<GamePlaySocketEventDispatcherManager> gamePlaySocketEventDispatcherManager;
    std::unique_ptr<Networking::Handlers::GameSocketEventsManager> _gameSocketEventsManager;
    Engine::Ref<MiscellaneousPanel> _miscellaneousPanel;

    void LeaveRoom();
    void OnDiceThrown(const Networking::Data::DiceThrowResEventData& diceResult);
    void OnUserLeftRoom(const Networking::Data::UserRoomLeftEventData& userLeft);
    void OnRoomNotActive();
    void OnPlayerBanned();
    void OnTurnUpdated(const Networking::Data::TurnUpdateEventData& turnUpdate);
    void OnMatchCompleted(const Networking::Data::MatchCompleteData& matchComplete);
    void OnInvalidRoomReceived();
    void OnRoomStateReceived(const Networking::Data::RoomStateResEventData& roomState);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SignOutBanned();

    Common::PlayerSettings& settings_;
    MatchState& match_;
    Account::SignInForm& signIn_;
    Common::Session& session_;
    UpdatedGamePlay::UpdatedGamePlayManager* Manager() const { return gamePlayManager.Get(); }

    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Zorvik::GamePlay
