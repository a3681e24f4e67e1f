/*
 * Plays one house's tokens, from the dice result to the confirmed move. CheckForActivePawns sorts
 * the tokens by what the roll allows, then moves the only candidate, enables several for a tap, or
 * passes; each outcome is announced through OnMoveToken. Turn updates later replace
 * pawnPositionList with the server's positions and walk the token. Position 0 means the base and 1
 * to 57 the route. diceValue is read here but not set, so it must hold the roll before
 * CheckForActivePawns runs.
 */
#include "gameplay/board/House.h"

#include <algorithm>
#include <string>

#include "art/BoardLayout.h"
#include "engine/Log.h"
#include "gameplay/MatchState.h"
#include "gameplay/board/Pawn.h"
#include "gameplay/dice/Dice.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/protocol/MatchEventData.h"

namespace Zorvik::GamePlay {

namespace {

using Engine::Log;

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool House::IsMyHouse() const { return match_.myHouse.Get() == this; }

bool House::IsCurrentHouse() const { return match_.currentHouse.Get() == this; }

Pawn* House::GetPawn(int localId) const {
    const auto found = pawns.find(localId);
    return found == pawns.end() ? nullptr : found->second.Get();
}

int House::PositionOf(int localId) const {
    const auto index = static_cast<std::size_t>(localId - 1);
    // The server's list goes first and the token's own position is the fallback. Checking localId
    // first matters, since an id of 0 would turn into a huge unsigned index.
    if (localId >= 1 && index < pawnPositionList.size()) return pawnPositionList[index];
    const Pawn* pawn = GetPawn(localId);
    return pawn ? pawn->positionId : 0;
}

void House::SetHouse(const std::vector<Engine::Ref<PathNode>>& pathNodes,
                     const std::vector<Engine::Ref<PathNode>>& initialPositions) {
    housePathNodes = pathNodes;
    pawnInitialPositions = initialPositions;
    pawns.clear();
    houseBoardMaxPositionId = MaxPositionId;
}

void House::SetupHouse(const std::vector<int>& pawnPositions) {
    Log::Info("Setting up Houses");
    if (dice) dice->house = this;
    for (const auto& slot : pawnInitialPositions)
        if (slot) slot->gameObject()->SetActive(true);
    for (const auto& position : {position1, position2, position3, position4})
        if (position) position->SetActive(true);
    pawnPositionList = pawnPositions;
    if (pawnPositionList.size() != pawnsList.size()) {
        Log::Warning("House ", Art::ColorName(houseColor), ": ", pawnPositions.size(),
                     " token positions instead of 4; missing tokens start in the base");
        // Forces the list to four entries: {5, 12} becomes {5, 12, 0, 0}, and a fifth entry would
        // be dropped.
        pawnPositionList.resize(pawnsList.size(), 0);
    }
    InstatiatePawns(pawnPositionList);
}

void House::InstatiatePawns(const std::vector<int>& pawnPositions) {
    // A second set-up in the same scene rebuilds the tokens rather than adding a second set.
    for (auto& [id, pawn] : pawns)
        if (pawn) Engine::Destroy(pawn->gameObject());
    pawns.clear();
    for (std::size_t k = 0; k < pawnsList.size(); ++k) {
        PathNode* slot = k < pawnInitialPositions.size() ? pawnInitialPositions[k].Get() : nullptr;
        // The other tokens are still created; the skipped id is absent from the map, so GetPawn
        // returns null for it.
        if (!slot) {
            Log::Error("House ", Art::ColorName(houseColor), " has no base slot ", k + 1);
            continue;
        }
        Pawn* pawn = pawnPrefab ? pawnPrefab(slot->gameObject()) : nullptr;
        // Without a prefab, or when it returns null, a plain object with a Pawn component takes
        // its place, so the slot still gets a token.
        if (!pawn) pawn = Engine::GameObject::Create("Pawn", slot->gameObject())->AddComponent<Pawn>();
        pawn->audio = audio;
        const int position = k < pawnPositions.size() ? pawnPositions[k] : 0;
        pawn->events = events;
        pawn->SetUpPawn(this, slot->gameObject(), slot->gameObject()->ScreenRect().Center(),
                        static_cast<int>(k) + 1, position, housePathNodes, slot);
        pawns[static_cast<int>(k) + 1] = pawn;
    }
}

void House::UpdateActivePawns() {
    activePawns.clear();
    pawnsEligibleForSix.clear();
    finishedPawns.clear();
    // Both sizes bound the loop because turn updates assign pawnPositionList as received, without
    // padding it to four.
    for (std::size_t k = 0; k < pawnsList.size() && k < pawnPositionList.size(); ++k) {
        const int id = static_cast<int>(k) + 1;
        const int p = pawnPositionList[k];
        // Tokens in the base are left out, and the last square needs a roll that does not
        // overshoot: from 54 a 3 reaches 57, while a 4 is not allowed.
        if (p >= 1 && p + diceValue <= houseBoardMaxPositionId) activePawns.push_back(id);
        if (p >= houseBoardMaxPositionId) finishedPawns.push_back(id);
        // Base tokens count here too, which is why CheckForActivePawns uses this list only for a
        // six. From 51 a six just fits; from 52 it does not.
        if (p + diceValue <= houseBoardMaxPositionId) pawnsEligibleForSix.push_back(id);
    }
}

void House::CheckForActivePawns(const DiceThrowResEventData& diceResult) {
    // Other players' rolls end here; their tokens move through turn updates.
    if (diceResult.user_id != match_.LocalUserId() || !diceResult.can_move_token) return;
    UpdateActivePawns();
    if (diceValue == 6) {
        if (pawnsEligibleForSix.size() == 1) return MoveSinglePawnForSix();
        if (pawnsEligibleForSix.empty()) return MoveFakePawn();
        // Sets the button of each token, so those that cannot use the six are switched off as
        // well.
        for (const auto& [id, pawn] : pawns)
            if (pawn) pawn->SetButtonState(Contains(pawnsEligibleForSix, id));
        return;
    }
    // With positions {0, 10, 0, 57} and a roll of 3, only token 2 qualifies and goes from 10 to 13
    // without a tap.
    if (activePawns.size() == 1) return MoveSinglePawn();
    if (activePawns.empty()) return MoveFakePawn();
    for (const int id : activePawns)
        if (Pawn* pawn = GetPawn(id)) pawn->SetButtonState(true);
}

void House::SendMove(int pawnId, int from, int to) {
    // The selection is stored before the event, so listeners that look at the house see the move
    // being announced. The token is not walked here, unlike in OnPawnSelected; that happens in
    // ShowPreviousHouseTurnOutcome.
    selectedPawnid = pawnId;
    pawnToPositionId = to;
    if (events) events->OnMoveToken.Invoke(pawnId, from, to);
    Log::Info("House, CheckForActivePawns, selectedPawnid= ", selectedPawnid);
    DisableAllPawns();
    Log::Info("Moved");
}

void House::MoveSinglePawnForSix() {
    const int id = pawnsEligibleForSix.front();
    const int from = PositionOf(id);
    // A six brings a token out of the base to square 1 and not to 6; on the route it counts in
    // full, as from 20 to 26.
    SendMove(id, from, from != 0 ? from + 6 : 1);
}

void House::MoveSinglePawn() {
    const int id = activePawns.front();
    const int from = PositionOf(id);
    SendMove(id, from, from + diceValue);
}

void House::MoveFakePawn() {
    DisableAllPawns();
    TurnOffRotation();
    // Token ids start at 1, so three zeros stand for a turn without a move.
    if (events) events->OnMoveToken.Invoke(0, 0, 0);
}

void House::OnPawnSelected(int selectedPawnId) {
    Pawn* pawn = GetPawn(selectedPawnId);
    if (!pawn) {
        Log::Warning("House ", Art::ColorName(houseColor), ": no token ", selectedPawnId);
        return;
    }
    const int from = pawn->positionId;
    // Leaving the base costs the whole six: 0 becomes 1, while 14 with a roll of 4 becomes 18.
    const int destination = from == 0 && diceValue == 6 ? 1 : from + diceValue;
    selectedPawnid = selectedPawnId;
    pawnToPositionId = destination;
    pawnFromPosisitionId = from;
    if (events) events->OnMoveToken.Invoke(selectedPawnId, from, destination);
    Log::Info("Moved");
    DisableAllPawns();
    TurnOffRotation();
    // The tapped token starts walking at once, without waiting for the turn update that confirms
    // the move.
    pawn->MovePawn(destination);
}

void House::ShowPreviousHouseTurnOutcome(const TurnUpdateEventData& turnUpdate,
                                         TurnUpdateCallback onMoveComplete) {
    // If the update lacks this user's positions, the old list stays and the walk still goes ahead.
    if (const auto* positions = turnUpdate.PawnPositionsOf(turnUpdate.user_id))
        pawnPositionList.assign(positions->begin(), positions->end());
    else
        Log::Warning("Turn update without token positions for ", turnUpdate.user_id);
    selectedPawnid = turnUpdate.pawn_id;
    Pawn* pawn = GetPawn(turnUpdate.pawn_id);
    DisableAllPawns();
    if (!pawn) {
        // Nothing to walk, but the turn must still go on.
        Log::Warning("Turn update moves unknown token ", turnUpdate.pawn_id, " of ", turnUpdate.user_id);
        if (onMoveComplete) onMoveComplete(turnUpdate);
        return;
    }
    // The token takes over the callback that lets the turn go on; onMoveComplete is moved from and
    // must not be used after this.
    pawn->Move(turnUpdate, std::move(onMoveComplete));
}

void House::OnCurrentHouseTurn(const TurnUpdateEventData& turnUpdate) {
    // Only the list changes; the tokens on the board stay where they are.
    if (const auto* positions = turnUpdate.PawnPositionsOf(turnUpdate.player_turn))
        pawnPositionList.assign(positions->begin(), positions->end());
    else
        Log::Warning("Turn update without token positions for ", turnUpdate.player_turn);
}

void House::SetPawnsAfterTurnUpdate() { DisableAllPawns(); }

void House::DisableAllPawns() {
    for (const auto& [id, pawn] : pawns)
        if (pawn) pawn->SetButtonState(false);
}

void House::TurnOffRotation() {
    for (const auto& [id, pawn] : pawns)
        if (pawn) pawn->PlayPawnMovementAnimation(false);
}

void House::KillPawn(int pawnId) {
    if (Pawn* pawn = GetPawn(pawnId)) return pawn->Killed();
    Log::Warning("Capture of unknown token ", pawnId, " of house ", Art::ColorName(houseColor));
}

void House::OnRoomLeft() {
    // GameBoardManager::AnimateDice checks this flag and ignores further rolls of the house.
    didLeaveRoom = true;
    UpdateHouseDice(false);
    for (const auto& [id, pawn] : pawns)
        if (pawn) pawn->OnRoomLeft();
    // Cleared after the tokens have been told. A later turn update for this house then finds no
    // token and calls its callback directly, so the match does not stall.
    pawns.clear();
}

void House::SetMagicDice(int value) {
    if (!dice) return;
    dice->isMagicDice = true;
    dice->magicDiceValue = value;
    if (dice->magicDiceEffect) dice->magicDiceEffect->Play();
}

void House::StopMagicDiceEffect() {
    if (dice) dice->StopMagicDiceEffect();
}

void House::SetSeated(bool seated) {
    if (!dice) return;
    dice->gameObject()->SetActive(seated);
    dice->SetDiceMask(seated);
}

void House::UpdateHouseDice(bool state) {
    if (dice) dice->UpdateDiceButtonState(state);
}

}  // namespace Zorvik::GamePlay
