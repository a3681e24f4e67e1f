#include "gameplay/protocol/GamePlaySocketEventsListenerManager.h"

#include <algorithm>
#include <memory>

#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Log.h"
#include "gameplay/MatchState.h"
#include "gameplay/controller/GameSceneManager.h"
#include "gameplay/dice/PublisherEvent.h"
#include "net/TournamentData.h"

namespace Zorvik::GamePlay {

GamePlaySocketEventsListenerManager::GamePlaySocketEventsListenerManager(MatchState& match,
                                                                         PublisherEvent* events,
                                                                         GameSceneManager* scene)
    : match_(match),
      events_(events),
      scene_(scene),
      gameStart_([this](const auto& push) { OnGameStart(push.data); }),
      diceThrow_(match, [this](const auto& push) { OnDiceThrow(push.data); }),
      turnUpdate_(match, [this](const auto& push) { OnTurnUpdate(push.data); }),
      matchComplete_([this](const auto& push) { OnMatchComplete(push.data); }),
      userRoomLeft_([this](const auto& push) { OnUserRoomLeft(push.data); }),
      invalidRoom_([this](const auto&) { InvalidRoomReceived.Invoke(); }),
      roomState_([this](const auto& push) { OnRoomState(push.data); }),
      requestRefused_([this](const auto& push) { RequestRefusedTriggered.Invoke(push.data); }),
      roomChat_([this](const auto& push) { OnRoomChatReceived(push.data); }),
      // The board goes with the scene; the next one must be set up before results count again.
      unloadHook_([this] { match_.isGameplaySetupComplete = false; }) {
    match_.listenerSets.push_back(this);
}

GamePlaySocketEventsListenerManager::~GamePlaySocketEventsListenerManager() {
    auto& live = match_.listenerSets;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool GamePlaySocketEventsListenerManager::IsRegisteredIn(std::int64_t tournamentId) const {
    return match_.hasJoinedTournament && match_.tournamentInfo &&
           match_.tournamentInfo->tournament_id == tournamentId;
}

bool GamePlaySocketEventsListenerManager::IsFirstListening() const {
    const auto& live = match_.listenerSets;
    const auto first = std::find_if(live.begin(), live.end(),
                                    [](const auto* manager) { return manager->gameStart_.IsRegistered(); });
    return first != live.end() && *first == this;
}

bool GamePlaySocketEventsListenerManager::IsFirstListeningWithHub() const {
    const auto& live = match_.listenerSets;
    const auto first = std::find_if(live.begin(), live.end(), [this](const auto* manager) {
        return manager->gameStart_.IsRegistered() && manager->events_ == events_;
    });
    return first != live.end() && *first == this;
}

void GamePlaySocketEventsListenerManager::OnGameStart(const GameStartEventData& data) {
    if (!IsRegisteredIn(data.tournament_id)) {
        Engine::Log::Warning("Game start for room ", data.room_id, " of tournament ", data.tournament_id,
                             " ignored: the player is not registered in it");
        return;
    }
    Engine::Log::Info("OnGameStart");
    // A new match: whatever board exists belongs to an earlier one. Cleared by the first listener
    // only, so that a board set up by an earlier slot of this same push keeps counting.
    if (IsFirstListening()) match_.isGameplaySetupComplete = false;
    match_.gameStartData = std::make_shared<GameStartEventData>(data);
    GameStartTriggered.Invoke(data);
    Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::IS_FIRST_GAME, 0);
    match_.isGameStartEventReceived = true;
    match_.roomLeftData.reset();
}

void GamePlaySocketEventsListenerManager::OnDiceThrow(const DiceThrowResEventData& data) {
    DiceThrowTriggered.Invoke(data);
}

void GamePlaySocketEventsListenerManager::OnTurnUpdate(const TurnUpdateEventData& data) {
    // Set before the slots run, so that a last move that ends at once clears it again.
    if (GameSceneManager* scene = scene_.Get())
        scene->lastTurnUpdate = data.last_turn_update && data.pawn_id != 0;
    TurnUpdatedTriggered.Invoke(data);
}

void GamePlaySocketEventsListenerManager::OnMatchComplete(const MatchCompleteData& data) {
    match_.matchCompleteData = std::make_shared<MatchCompleteData>(data);
    match_.hasJoinedTournament = false;
    match_.isGameplaySetupComplete = false;
    // The last move is still walking: its end shows the result.
    if (GameSceneManager* scene = scene_.Get(); scene && scene->lastTurnUpdate) return;
    MatchCompleteTriggered.Invoke(data);
}

void GamePlaySocketEventsListenerManager::OnUserRoomLeft(const UserRoomLeftEventData& data) {
    match_.roomLeftData = std::make_shared<UserRoomLeftEventData>(data);
    match_.hasJoinedTournament = false;
    UserLeftRoomTriggered.Invoke(data);
    OnPlayerLeft.Invoke();
}

void GamePlaySocketEventsListenerManager::OnRoomState(const RoomStateResEventData& data) {
    // The board is built again from this state; until then results have nothing to move.
    if (IsFirstListening()) match_.isGameplaySetupComplete = false;
    RoomStateUpdated.Invoke(data);
}

void GamePlaySocketEventsListenerManager::OnRoomChatReceived(const RoomChatData& data) {
    if (events_ && IsFirstListeningWithHub()) events_->OnRoomChat.Invoke(data);
}

}  // namespace Zorvik::GamePlay
