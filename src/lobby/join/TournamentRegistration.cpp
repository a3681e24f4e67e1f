/*
 * Ends a registration, either by the player's withdrawal or by a server push. A withdrawal goes
 * from the confirmation popup through the REST handler to OnCancelSucceeded; a push arrives
 * through the socket events. Both paths clear the joined flag in the shared match state, and a
 * push naming a lost match stops there. Otherwise they open a popup, raise the change event and
 * reload the user data last.
 */
#include "lobby/join/TournamentRegistration.h"

#include <memory>

#include "analytics/AnalyticsEventsManager.h"
#include "engine/Log.h"
#include "gameplay/MatchState.h"
#include "lobby/MainMenuManager.h"
#include "lobby/join/CancelledMatchNotice.h"
#include "lobby/join/JoinPopups.h"
#include "lobby/join/TournamentJoinEvents.h"
#include "net/TournamentData.h"
#include "ui/LoadingScreen.h"
#include "ui/PageStacker.h"

namespace Zorvik::Lobby {

namespace {

using UI::PageStacker;

void Loading(const Engine::Ref<UI::LoadingScreen>& loading, bool on) {
    if (loading) loading->SetLoadingScreenState(on);
}

void ReloadUserData(const Engine::Ref<MainMenuManager>& mainMenu) {
    if (mainMenu) mainMenu->LoadUserDetail(true);
}

// Reloading the user data brings the home page back to the top, which closes every page above it:
// with a popup up, the reload waits until the player has closed it.
void ReloadUserDataAfter(UI::Page* popup, const Engine::Ref<MainMenuManager>& mainMenu) {
    // With no popup on screen no closing event would come to wait for, so the reload runs at once.
    if (!popup || !popup->IsActive()) {
        ReloadUserData(mainMenu);
        return;
    }
    // The callback needs its own token, which exists only after Add returns; the shared pointer
    // lets it read the value stored later.
    auto token = std::make_shared<Engine::EventToken>(0);
    const Engine::Ref<UI::Page> page(popup);
    *token = popup->OnPageClosedEvent.Add([page, token, mainMenu] {
        // Removing itself keeps this to one reload; otherwise each later closing of the same popup
        // would reload again.
        if (page) page->OnPageClosedEvent.Remove(*token);
        ReloadUserData(mainMenu);
    });
}

}  // namespace

void TournamentRegistration::Awake() {
    socketEvents_ = std::make_unique<Networking::GameSocketEventsManager>();
    // The callbacks can run after this component is gone, so they hold a Ref and test it before
    // use.
    const Engine::Ref<TournamentRegistration> self(this);
    socketEvents_->TournamentCancelled.Add([self](const nlohmann::json& data) {
        if (!self) return;
        // Whatever was cancelled, the player is no longer registered.
        self->match_.hasJoinedTournament = false;
        // A lost match has a notice of its own.
        if (!CancelledMatchNotice::NamesLostMatch(data)) self->OnTournamentCancelledByServer();
    });
}

void TournamentRegistration::OnDestroy() { socketEvents_.reset(); }

void TournamentRegistration::OpenCancelPopup() {
    auto* popup = PageStacker::GetPage<CancelTournamentPopup>();
    if (!popup) return;
    const Engine::Ref<TournamentRegistration> self(this);
    // Assigned rather than added, so opening the popup repeatedly still leaves one request per
    // confirmation.
    popup->onConfirm = [self] {
        if (self) self->RequestCancelTournament();
    };
    popup->Open();
}

void TournamentRegistration::RequestCancelTournament() {
    // A second tap while the first withdrawal is on its way would only fail on the server.
    if (cancelling_) return;
    // Both answers clear this flag; while it is set, further withdrawals are dropped.
    cancelling_ = true;
    Loading(loading, true);
    const Engine::Ref<TournamentRegistration> self(this);
    cancelHandler_.RequestCancelTournament(
        [self](const CancelTournamentAPIData&) {
            if (self) self->OnCancelSucceeded();
        },
        [self](const CancelTournamentAPIData&) {
            if (!self) return;
            self->cancelling_ = false;
            Loading(self->loading, false);
            Engine::Log::Info("Failed");
        });
}

void TournamentRegistration::OnCancelSucceeded() {
    cancelling_ = false;
    Loading(loading, false);
    // Cleared before the events below, so their listeners already see the player as not joined.
    match_.hasJoinedTournament = false;
    if (const auto& tournament = match_.tournamentInfo)
        Analytics::AnalyticsEventsManager::TriggerTournamentCancelEvent(
            static_cast<int>(tournament->tournament_id), tournament->tournament_type, tournament->prize_pool);
    // The question closes before the result opens, so the two popups do not stack.
    if (auto* ask = PageStacker::GetPage<CancelTournamentPopup>()) ask->Close();
    auto* done = PageStacker::GetPage<CanceledTournamentPopup>();
    if (done) done->Open();
    joinEvents_.OnCancelTournament.Invoke();
    joinEvents_.OnRegistrationChanged.Invoke();
    ReloadUserDataAfter(done, mainMenu);
}

void TournamentRegistration::OnTournamentCancelledByServer() {
    Engine::Log::Info("TOURNAMENT CANCELLED TRIGGERED");
    auto* panel = PageStacker::GetPage<TournamentCancelledPanel>();
    if (panel) panel->Open();
    // OnCancelTournament is not raised here, since it stands for the player's own withdrawal.
    joinEvents_.OnRegistrationChanged.Invoke();
    ReloadUserDataAfter(panel, mainMenu);
}

}  // namespace Zorvik::Lobby
