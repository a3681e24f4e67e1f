#include "gameplay/controller/GameSceneManager.h"

#include "core/PlayerData.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "gameplay/protocol/MatchEventData.h"

namespace Zorvik::GamePlay {

namespace {

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void GameSceneManager::Awake() {
    instance = this;
    Common::PlayerData& session = Common::PlayerData::Instance();
    const auto key = Constants::PlayerPrefsConstants::MAX_PLAYER;
    if (SecuredPlayerPrefs::HasKey(key)) session.maxPlayer = SecuredPlayerPrefs::GetInt(key).value_or(0);
    Engine::Log::Info("MaxPlayers: ", session.maxPlayer);
    gamePlayObj = fourPlayerGameboardObj;
    if (session.isRoomRejoin || session.isSpectator || session.isResyncing) {
        SetShown(miscCanvas, true);
        SetShown(gamePlayObj, true);
    }
    if (boardTransform) Engine::Log::Info(boardTransform->Name(), " BOARD");
}

void GameSceneManager::OnDestroy() {
    for (const auto& mask : _inactivePlayersMask) SetShown(mask, false);
    Engine::Tween::KillAll();
    if (instance == this) instance = nullptr;
    Common::PlayerData::Instance().isGameplaySetupComplete = false;
}

void GameSceneManager::CheckForMatchComplete() {
    lastTurnUpdate = false;
    const auto& result = Common::PlayerData::Instance().matchCompleteData;
    // Not come yet: it passes straight through when it does.
    if (!result) return;
    Engine::Log::Info("Match Completed");
    // A copy: a listener may replace the session's record.
    const Networking::Data::MatchCompleteData data = *result;
    MatchCompleteGameData.Invoke(data);
}

}  // namespace Zorvik::GamePlay
