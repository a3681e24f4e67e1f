/*
 * Answers the match hub's request for a die face and forwards its roll and move events to a
 * dispatcher that sends them to the server. The links last from OnEnable to OnDisable.
 */
#include "gameplay/dice/DiceManager.h"

#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/protocol/GamePlaySocketEventDispatcherManager.h"

namespace Zorvik::GamePlay {

DiceManager::DiceManager(const MatchState& match) : match_(match) {}

DiceManager::~DiceManager() = default;

Engine::SpritePtr DiceManager::GetDiceElement(int index) const {
    if (index < 0 || index >= static_cast<int>(diceList.size())) return nullptr;
    return diceList[static_cast<std::size_t>(index)];
}

void DiceManager::OnEnable() {
    // Made once and kept across disabling, since the handlers added below use it without a check.
    if (!dispatcher_) dispatcher_ = std::make_unique<GamePlaySocketEventDispatcherManager>(match_);
    PublisherEvent* hub = events.Get();
    if (!hub) return;
    hub->onGetDiceElement = [this](int index) { return GetDiceElement(index); };
    diceToken_ = hub->OnSendDiceThrowRequest.Add([this](bool isMagicDice, int diceValue) {
        dispatcher_->SendMagicDiceThrowRequest(isMagicDice, diceValue);
    });
    moveToken_ = hub->OnMoveToken.Add(
        [this](int pawnId, int from, int to) { dispatcher_->MoveToken(pawnId, from, to); });
    subscribed_ = true;
}

void DiceManager::OnDisable() {
    // Enabling without a hub leaves subscribed_ false, so there is nothing to take back and no
    // stale token is removed.
    if (!subscribed_) return;
    subscribed_ = false;
    PublisherEvent* hub = events.Get();
    if (!hub) return;
    hub->onGetDiceElement = nullptr;
    hub->OnSendDiceThrowRequest.Remove(diceToken_);
    hub->OnMoveToken.Remove(moveToken_);
}

}  // namespace Zorvik::GamePlay
