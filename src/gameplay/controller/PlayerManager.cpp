/*
 * Connects the server's match messages to GamePlayManager and handles the ways out of a match.
 * Awake creates the listener and dispatcher objects and subscribes to them, to the hub, to the
 * match state and to the socket; Start then sends the rejoin request, whose answer arrives as a
 * room state and is forwarded like the other pushes. Leaving, an invalid room and an inactive room
 * lead to the lobby, while a ban leads to clearing the login. MatchState is shared with the
 * listeners and the dispatcher, and teardown undoes the subscriptions before those objects are
 * destroyed.
 */
#include "gameplay/controller/PlayerManager.h"

#include <string>
#include <utility>

#include "account/LoginSession.h"
#include "analytics/AnalyticsEventsManager.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SceneSwitcher.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "gameplay/MatchState.h"
#include "gameplay/controller/GamePlayManager.h"
#include "gameplay/controller/GameSceneManager.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/Player.h"
#include "l10n/LocalizationConstants.h"
#include "net/WSSocketManager.h"
#include "ui/GenericPopup.h"
#include "ui/LoadingScreen.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::GamePlay {

namespace {

using Core::PlayerPrefsConstants;
using Localization::LocalizationConstants;

constexpr const char* MainMenuScene = "MainMenu";

void SetLoading(const Engine::Ref<UI::LoadingScreen>& loading, bool on) {
    if (loading) loading->SetLoadingScreenState(on);
}

// Back to the lobby, signed in.
void LoadLobby(const Engine::Ref<Core::SceneSwitcher>& switcher) {
    // Stored before the load starts, so the flag is already there when the lobby scene comes up.
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE, 1);
    if (switcher) switcher->LoadScene(MainMenuScene, Engine::LoadSceneMode::Additive);
}

// Checks for a running engine first, because Current() is only asked once HasCurrent() has
// confirmed there is one.
bool IsMainMenuLoaded() {
    return Engine::Engine::HasCurrent() && Engine::Engine::Current().Scenes().GetSceneByName(MainMenuScene);
}

}  // namespace

// The subscriptions are made here, before Start sends the rejoin request, so the answer cannot
// arrive without a listener. The handlers capture this, which is why OnDestroy has to remove or
// destroy each source.
void PlayerManager::Awake() {
    gamePlaySocketEventsListenerManager =
        std::make_unique<GamePlaySocketEventsListenerManager>(match_, events.Get(), scene.Get());
    gamePlaySocketEventDispatcherManager = std::make_unique<GamePlaySocketEventDispatcherManager>(match_);
    gameSocketEventsManager = std::make_unique<Networking::GameSocketEventsManager>();

    GamePlaySocketEventsListenerManager& listeners = *gamePlaySocketEventsListenerManager;
    listeners.DiceThrowTriggered.Add([this](const DiceThrowResEventData& data) { OnDiceThrown(data); });
    listeners.UserLeftRoomTriggered.Add([this](const UserRoomLeftEventData& data) { OnUserLeftRoom(data); });
    listeners.TurnUpdatedTriggered.Add([this](const TurnUpdateEventData& data) { OnTurnUpdated(data); });
    listeners.MatchCompleteTriggered.Add([this](const MatchCompleteData& data) { OnMatchCompleted(data); });
    listeners.InvalidRoomReceived.Add([this] { OnInvalidRoomReceived(); });
    listeners.RoomStateUpdated.Add([this](const RoomStateResEventData& data) { OnRoomStateReceived(data); });
    // The manager is looked up when the event comes rather than captured, so an event that finds
    // none is dropped.
    listeners.OnPlayerLeft.Add([this] {
        if (auto* manager = Manager()) manager->StopTokenBounces();
    });
    listeners.RequestRefusedTriggered.Add([this](const RequestRefusedEventData& data) {
        if (auto* manager = Manager()) manager->OnRequestRefused(data);
    });
    gameSocketEventsManager->PlayerBanned.Add([this](const nlohmann::json&) { OnPlayerBanned(); });
    // A cancellation heard during the match ends the registration all the same.
    gameSocketEventsManager->TournamentCancelled.Add(
        [this](const nlohmann::json&) { match_.hasJoinedTournament = false; });

    if (events) leaveToken_ = events->OnLeavePanel.Add([this] { LeaveRoom(); });
    unsubscribe_.push_back(match_.OnRoomNotActive.Subscribe([this] { OnRoomNotActive(); }));
    // After a lost connection the room state is asked again; the board is rebuilt from it in place.
    if (socket) {
        // The token is needed to remove this handler again, so it is kept in the unsubscribe entry
        // below instead of in a field.
        const Engine::EventToken token = socket->OnReconnected.Add([this] {
            Engine::Log::Info("Reconnected during the match: asking for the room again");
            if (gamePlaySocketEventDispatcherManager)
                gamePlaySocketEventDispatcherManager->SendRoomRejoinRequest();
        });
        // Holds its own reference to the socket and checks it when run, so the removal does not
        // depend on the socket field still being set.
        unsubscribe_.push_back([socket = socket, token] {
            if (socket) socket->OnReconnected.Remove(token);
        });
    }
}

// Relies on Awake having created the dispatcher; there is no null check here.
void PlayerManager::Start() { gamePlaySocketEventDispatcherManager->SendRoomRejoinRequest(); }

// External sources are disconnected first, so no reconnection or leave event can reach the
// managers while they are being reset. Destroying the listener objects then drops the handlers
// they own.
void PlayerManager::OnDestroy() {
    for (const auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
    if (events) events->OnLeavePanel.Remove(leaveToken_);
    gameSocketEventsManager.reset();
    gamePlaySocketEventsListenerManager.reset();
    gamePlaySocketEventDispatcherManager.reset();
}

// Covers the screen, starts the lobby load, tells the server, and then reports the drop-off. The
// lobby is loaded additively, next to this scene, and the seat panel is still read afterwards for
// the score.
void PlayerManager::LeaveRoom() {
    SetLoading(overlays.loading, true);
    LoadLobby(sceneSwitcher);
    gamePlaySocketEventDispatcherManager->LeaveRoom(match_);
    Analytics::DropOffInfo info;
    info.skippedChances = false;
    info.leftGame = true;
    // Without a game start, as when leaving before the match was built, the tournament fields keep
    // their defaults.
    if (const auto& start = match_.gameStartData) {
        info.tournamentType = static_cast<int>(start->tournament_type);
        info.tournamentValue = start->prize_pool;
    }
    info.spentTime = match_.spentTime;
    const std::string& localId = match_.LocalUserId();
    // The score comes from the local seat's panel; with no manager or no panel for this user,
    // info.score stays at its default.
    if (GamePlayManager* manager = Manager()) {
        if (const Player* mine = manager->PanelOf(localId)) info.score = mine->score;
    }
    info.diceRolledCount = match_.diceRolledCount;
    Analytics::AnalyticsEventsManager::TriggerDropOffScreen(info);
}

void PlayerManager::OnDiceThrown(const DiceThrowResEventData& diceResult) {
    if (auto* manager = Manager()) manager->OnDiceThrown(diceResult);
}

void PlayerManager::OnUserLeftRoom(const UserRoomLeftEventData& userLeft) {
    if (auto* manager = Manager()) manager->OnUserLeftRoom(userLeft);
}

void PlayerManager::OnTurnUpdated(const TurnUpdateEventData& turnUpdate) {
    if (auto* manager = Manager()) manager->OnTurnUpdated(turnUpdate);
}

void PlayerManager::OnMatchCompleted(const MatchCompleteData& matchComplete) {
    if (auto* manager = Manager()) manager->OnMatchCompleted(matchComplete);
}

void PlayerManager::OnRoomStateReceived(const RoomStateResEventData& roomState) {
    if (auto* manager = Manager()) manager->OnRoomStateReceived(roomState);
}

void PlayerManager::OnRoomNotActive() {
    // The load is additive, so asking again with the lobby already loaded could put a second copy
    // beside the first.
    if (!IsMainMenuLoaded()) LoadLobby(sceneSwitcher);
}

void PlayerManager::OnInvalidRoomReceived() {
    SetLoading(overlays.loading, false);
    // The room is gone: whether the match was under way or not, the way on is the lobby. Reloading this
    // scene would only ask for the same room again.
    const bool playing = match_.currentGameState == Core::GameStatus::Gameplay;
    // The popup is shown only when no match was under way; a running match goes to the lobby
    // without it.
    if (!playing) {
        // The server answered, so the connection is there: say what is wrong, the room.
        if (auto* errors = overlays.serverError.Get()) {
            errors->ShowServerErrorPopup(
                LocalizationConstants::Pick(LocalizationConstants::INVALID_ROOM_ENGLISH,
                                            LocalizationConstants::INVALID_ROOM_HINDI),
                false, 0);
        }
    }
    // Changed only after the state has been read for the popup decision above; set earlier,
    // playing would be false every time.
    match_.currentGameState = Core::GameStatus::MainMenu;
    LoadLobby(sceneSwitcher);
}

// With a popup available, the sign-out waits until the player presses its exit button; without one
// it happens at once, so a ban is not ignored for lack of a screen.
void PlayerManager::OnPlayerBanned() {
    const auto popup = overlays.popup;
    if (!popup) {
        SignOutBanned();
        return;
    }
    // The popup can outlive this component, so the callback holds a checked reference instead of a
    // bare this, and signs out only if the component still exists.
    const Engine::Ref<PlayerManager> self(this);
    popup->ActivatePopup(
        LocalizationConstants::Pick(LocalizationConstants::BANNED_ENGLISH,
                                    LocalizationConstants::BANNED_HINDI),
        LocalizationConstants::Pick(LocalizationConstants::BANNED_MESSAGE_ENGLISH,
                                    LocalizationConstants::BANNED_MESSAGE_HINDI),
        LocalizationConstants::Pick(LocalizationConstants::EXIT_ENGLISH, LocalizationConstants::EXIT_HINDI),
        [self, popup] {
            if (popup) popup->DeactivatePopup();
            if (self) self->SignOutBanned();
        });
}

void PlayerManager::SignOutBanned() {
    SetLoading(overlays.loading, false);
    // The token and user id go too: a banned session must not be resumed from disk.
    match_.hasJoinedTournament = false;
    // Clears the stored login through the sign-in form and session handed in at construction; no
    // scene is loaded here.
    Account::LoginSession::ClearData(settings_, signIn_, session_);
}

}  // namespace Zorvik::GamePlay
