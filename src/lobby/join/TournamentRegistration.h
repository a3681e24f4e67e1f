#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "lobby/join/TournamentJoinHandlers.h"
#include "net/RestApiManager.h"
#include "net/handlers/GameSocketEventsManager.h"
#include "ui/LoadingScreen.h"

namespace Zorvik::GamePlay {
struct MatchState;
}  // namespace Zorvik::GamePlay

namespace Zorvik::Lobby {
class MainMenuManager;
struct TournamentJoinEvents;

// The player's registration once made: withdrawing it ("tournament/cancel" behind a confirmation)
// and the server's cancellation push. Lives in "MainMenu".
class TournamentRegistration : public Engine::Component {
public:
    TournamentRegistration(GamePlay::MatchState& match, TournamentJoinEvents& joinEvents,
                           Engine::Ref<Networking::RestApiManager> rest)
        : cancelHandler_(std::move(rest)), match_(match), joinEvents_(joinEvents) {}

    // Reloads the user data once the registration has ended; set by the scene's builder.
    Engine::Ref<MainMenuManager> mainMenu;

    // The busy overlay shown while a withdrawal is on its way.
    Engine::Ref<UI::LoadingScreen> loading;

    // The joined card's red button: asks first, then withdraws.
    void OpenCancelPopup();
    // Sends "tournament/cancel" behind the busy overlay; on success the cancelled popup opens.
    void RequestCancelTournament();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCancelSucceeded();
    void OnTournamentCancelledByServer();

    std::unique_ptr<Networking::GameSocketEventsManager> socketEvents_;
    CancelTournamentAPIHandler cancelHandler_;
    bool cancelling_ = false;
    GamePlay::MatchState& match_;
    TournamentJoinEvents& joinEvents_;
};

}  // namespace Zorvik::Lobby
