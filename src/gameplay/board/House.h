#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/board/PathNode.h"

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::GamePlay {
struct DiceThrowResEventData;
struct TurnUpdateEventData;

class Dice;
class Pawn;
class PublisherEvent;
struct MatchState;

using TurnUpdateCallback = std::function<void(const TurnUpdateEventData&)>;

// One seat's corner of the board: four tokens, a dice, the seat panel's place and the house's route.
class House : public Engine::Component {
public:
    // Handed to the tokens it creates.
    Engine::Ref<Audio::AudioManager> audio;

    static constexpr int MaxPositionId = 57;

    explicit House(MatchState& match) : match_(match) {}

    Core::HouseColor houseColor = Core::HouseColor::Blue;
    // The four base-slot objects shown when the house is seated.
    Engine::Ref<Engine::GameObject> position1;
    Engine::Ref<Engine::GameObject> position2;
    Engine::Ref<Engine::GameObject> position3;
    Engine::Ref<Engine::GameObject> position4;
    Engine::Ref<Dice> dice;
    // The match's hub: the house's moves go there, and its tokens get it.
    Engine::Ref<PublisherEvent> events;
    // Builds one token object under the given parent; the board installs the art.
    std::function<Pawn*(Engine::GameObject* parent)> pawnPrefab;
    // Empty place for the seat panel.
    Engine::Ref<Engine::GameObject> seatPanelAnchor;
    int boardId = 0;
    std::vector<Engine::Ref<PathNode>> housePathNodes;
    std::vector<Engine::Ref<PathNode>> pawnInitialPositions;
    int houseBoardMaxPositionId = MaxPositionId;
    std::map<int, Engine::Ref<Pawn>> pawns;
    const std::vector<int> pawnsList{1, 2, 3, 4};
    std::vector<int> pawnPositionList;
    int diceValue = 0;
    std::vector<int> activePawns;
    std::vector<int> pawnsEligibleForSix;
    std::vector<int> finishedPawns;
    int selectedPawnid = 1;
    int pawnToPositionId = 0;
    int pawnFromPosisitionId = 0;
    bool canMovePawn = true;
    bool didLeaveRoom = false;

    Core::HouseColor GetHouseColor() const { return houseColor; }
    // The match this house is played in.
    MatchState& Match() const { return match_; }
    // The local player plays this house.
    bool IsMyHouse() const;
    // It is this house's turn.
    bool IsCurrentHouse() const;
    Pawn* GetPawn(int localId) const;

    void SetHouse(const std::vector<Engine::Ref<PathNode>>& pathNodes,
                  const std::vector<Engine::Ref<PathNode>>& initialPositions);
    // Seats the house: shows the base and creates the four tokens at the server's positions.
    void SetupHouse(const std::vector<int>& pawnPositions);
    void InstatiatePawns(const std::vector<int>& pawnPositions);
    // Fills activePawns, pawnsEligibleForSix and finishedPawns from pawnPositionList and diceValue.
    void UpdateActivePawns();
    // Offers, forces or passes the local player's move after a dice result.
    void CheckForActivePawns(const DiceThrowResEventData& diceResult);
    // The local player tapped a selectable token.
    void OnPawnSelected(int selectedPawnId);
    // The turn that just ended moved a token of this house: walk it as confirmed.
    void ShowPreviousHouseTurnOutcome(const TurnUpdateEventData& turnUpdate,
                                      TurnUpdateCallback onMoveComplete);
    // Takes this house's positions from a turn update that gives it the turn.
    void OnCurrentHouseTurn(const TurnUpdateEventData& turnUpdate);
    void SetPawnsAfterTurnUpdate();
    void DisableAllPawns();
    void TurnOffRotation();
    void KillPawn(int pawnId);
    void OnRoomLeft();
    void SetMagicDice(int value);
    void StopMagicDiceEffect();
    // Shows the house's dice and its cover only while somebody sits here.
    void SetSeated(bool seated);
    void UpdateHouseDice(bool state);

private:
    void MoveSinglePawn();
    void MoveSinglePawnForSix();
    void MoveFakePawn();
    void SendMove(int pawnId, int from, int to);
    int PositionOf(int localId) const;

    MatchState& match_;
};

}  // namespace Zorvik::GamePlay
