/*
 * Readies the match scene's objects and passes on a match result that was held back while the last
 * token walked. The result waits in the shared MatchState; the hub's last-move event triggers the
 * relay, which hands it to the listeners of OnMatchCompleteGameData. Teardown drops that
 * subscription and resets the setup flag in the shared state.
 */
#include "gameplay/controller/GameSceneManager.h"

#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "gameplay/MatchState.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/protocol/MatchEventData.h"

namespace Zorvik::GamePlay {

namespace {

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void GameSceneManager::Awake() {
    if (events) lastMoveToken_ = events->OnLastMoveFinished.Add([this] { CheckForMatchComplete(); });
    const auto key = Core::PlayerPrefsConstants::MAX_PLAYER;
    // The stored count replaces the one in the match state only if the key exists; an unreadable
    // value becomes 0.
    if (Core::SecuredPlayerPrefs::HasKey(key))
        match_.maxPlayer = Core::SecuredPlayerPrefs::GetInt(key).value_or(0);
    Engine::Log::Info("MaxPlayers: ", match_.maxPlayer);
    gamePlayObj = fourPlayerGameboardObj;
    if (match_.isRoomRejoin || match_.isSpectator) {
        SetShown(miscCanvas, true);
        SetShown(gamePlayObj, true);
    }
    if (boardTransform) Engine::Log::Info(boardTransform->Name(), " BOARD");
}

void GameSceneManager::OnDestroy() {
    for (const auto& mask : inactivePlayersMask) SetShown(mask, false);
    Engine::Tween::KillAll();
    if (events) events->OnLastMoveFinished.Remove(lastMoveToken_);
    match_.isGameplaySetupComplete = false;
}

void GameSceneManager::CheckForMatchComplete() {
    // Cleared before the relay, so a listener of the result already sees no walk pending.
    lastTurnUpdate = false;
    const auto& result = match_.matchCompleteData;
    // Not come yet: it passes straight through when it does.
    if (!result) return;
    Engine::Log::Info("Match Completed");
    // A copy: a listener may replace the session's record.
    const MatchCompleteData data = *result;
    OnMatchCompleteGameData.Invoke(data);
}

}  // namespace Zorvik::GamePlay
