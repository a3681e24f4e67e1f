#include "lobby/join/MatchStartController.h"

#include <string>

#include "core/PlayerPrefsConstants.h"
#include "core/SceneSwitcher.h"
#include "core/SecuredPlayerPrefs.h"
#include "core/Session.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/MatchState.h"
#include "gameplay/panels/GameStartsInPanel.h"
#include "gameplay/protocol/GamePlaySocketEventDispatcherManager.h"
#include "gameplay/protocol/GamePlaySocketEventsListenerManager.h"
#include "gameplay/protocol/MatchEventData.h"
#include "gameplay/protocol/MatchRestHandlers.h"
#include "lobby/MainMenuManager.h"
#include "net/UserDataEventData.h"
#include "net/WSSocketManager.h"
#include "ui/PageStacker.h"

namespace Zorvik::Lobby {

namespace {

using Core::PlayerPrefsConstants;
using GamePlay::GameStartEventData;

constexpr const char* GameplayScene = "Gameplay";

bool IsSignedIn() {
    return Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_LOGGEDIN) &&
           Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::IS_LOGGEDIN) !=
               PlayerPrefsConstants::FALSE;
}

}  // namespace

MatchStartController::MatchStartController(GamePlay::MatchState& match,
                                           Engine::Ref<Networking::RestApiManager> rest)
    : match_(match), rest_(std::move(rest)) {}
MatchStartController::~MatchStartController() = default;

void MatchStartController::Awake() {
    listeners_ = std::make_unique<GamePlay::GamePlaySocketEventsListenerManager>(match_);
    dispatcher_ = std::make_unique<GamePlay::GamePlaySocketEventDispatcherManager>(match_);
    roomActive_ = std::make_unique<GamePlay::RoomActiveEventHandler>(rest_, match_);
    const Engine::Ref<MatchStartController> self(this);
    listeners_->GameStartTriggered.Add([self](const GameStartEventData& data) {
        if (self) self->OnGameStarted(data);
    });
    listeners_->RoomStateUpdated.Add([self](const GamePlay::RoomStateResEventData& state) {
        if (self) self->OnRoomStateUpdated(state);
    });
    if (mainMenu)
        userDataToken_ = mainMenu->OnUserProfileData.Add([self](const Networking::UserDataEventData& data) {
            if (self) self->CheckRoomActiveData(data);
        });
    if (socket) {
        reconnectToken_ = socket->OnRejoinRoomCheck.Add([self] {
            if (self) self->CheckForRoomRejoin();
        });
    }
}

void MatchStartController::OnDestroy() {
    // The controller's root goes first when the scene unloads, and its event with it.
    if (mainMenu) mainMenu->OnUserProfileData.Remove(userDataToken_);
    if (socket) socket->OnRejoinRoomCheck.Remove(reconnectToken_);
    if (rejoinOnReady_ && match_.session) match_.session->OnReady.Remove(*rejoinOnReady_);
    rejoinOnReady_.reset();
    listeners_.reset();
}

void MatchStartController::OnGameStarted(const GameStartEventData& gameStartData) {
    // The server may repeat the start (a resent push, the room state of a rejoin on top of it): a second
    // countdown or scene load would tear down the first half-built match.
    if (matchStarting_ && gameStartData.room_id == startedRoomId_) {
        Engine::Log::Info("Game start for room ", gameStartData.room_id, " ignored: already starting");
        return;
    }
    Engine::Log::Info("OnGameStart");
    matchStarting_ = true;
    startedRoomId_ = gameStartData.room_id;
    rejoinRequestedAt_.reset();
    match_.gameStartData = std::make_shared<GameStartEventData>(gameStartData);
    match_.isGameStartEventReceived = true;
    if (auto* panel = UI::PageStacker::GetPage<GamePlay::GameStartsInPanel>()) {
        panel->OnGameStart(gameStartData);
        return;
    }
    // Without the countdown page the match still has to begin.
    if (sceneSwitcher) sceneSwitcher->LoadScene(GameplayScene, Engine::LoadSceneMode::Additive);
}

void MatchStartController::OnRoomStateUpdated(const GamePlay::RoomStateResEventData& roomState) {
    // Only a rejoin asks for the room state in the lobby.
    if (!match_.isRoomRejoin) return;
    OnGameStarted(roomState.GetGameStartEventData());
}

void MatchStartController::CheckRoomActiveData(const Networking::UserDataEventData& userData) {
    if (matchStarting_) return;
    match_.isRoomRejoin = userData.room_active.room_id != 0;
    if (!match_.isRoomRejoin) {
        match_.OnRoomNotActive.Invoke();
        return;
    }
    // Every reload of the user data reports the room again until its state has arrived.
    const double now = Engine::Time::realtimeSinceStartup();
    if (rejoinRequestedAt_ && now - *rejoinRequestedAt_ < RoomStateWaitSeconds) return;
    rejoinRequestedAt_ = now;
    Engine::Log::Info("Rejoining room ", userData.room_active.room_id);
    dispatcher_->SendRoomRejoinRequest();
}

void MatchStartController::CheckForRoomRejoin() {
    // The answer to a request sent before the reconnection went with the old connection.
    rejoinRequestedAt_.reset();
    if (!IsSignedIn()) return;
    // Before the stored login has been renewed the request would go without a token: it waits for it.
    if (!match_.Login()) {
        if (rejoinOnReady_ || !match_.session) return;
        const Engine::Ref<MatchStartController> self(this);
        rejoinOnReady_ = match_.session->OnReady.Add([self] {
            if (!self) return;
            self->match_.session->OnReady.Remove(*self->rejoinOnReady_);
            self->rejoinOnReady_.reset();
            self->CheckForRoomRejoin();
        });
        return;
    }
    const Engine::Ref<MatchStartController> self(this);
    roomActive_->RequestRoomActive(
        [self](const GamePlay::RejoinData& answer) {
            Engine::Log::Info("[RejoinInCase] ::: ", answer.ToString());
            if (self) self->OnRoomActiveAnswer(answer.room_id);
        },
        [](const GamePlay::RejoinData& answer) {
            Engine::Log::Warning("Rejoin check failed: ", answer.infoMessage);
        });
}

void MatchStartController::OnRoomActiveAnswer(std::int32_t roomId) {
    if (roomId == 0) {
        match_.isRoomRejoin = false;
        match_.OnRoomNotActive.Invoke();
        return;
    }
    match_.isRoomRejoin = true;
    if (matchStarting_) return;
    matchStarting_ = true;
    startedRoomId_ = roomId;
    if (sceneSwitcher) sceneSwitcher->LoadScene(GameplayScene, Engine::LoadSceneMode::Additive);
}

}  // namespace Zorvik::Lobby
