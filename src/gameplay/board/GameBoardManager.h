#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/board/GameBoardPathNodeData.h"
#include "gameplay/board/House.h"

namespace Zorvik::GamePlay {
struct DiceThrowResEventData;

class GamePlayManager;
class PublisherEvent;

// One user's place on the board, as found by SeatPlayers.
struct SeatAssignment {
    std::string userId;
    Engine::Ref<House> house;
};

// The houses of one match and the lookups from colour, seat number and user id to a house. Created by
// the match controller at every set-up.
class GameBoardManager {
public:
    GameBoardManager(MatchState& match, GamePlayManager* gamePlayManager, Engine::GameObject* parentCanvas,
                     GameBoardPathNodeData* gameBoardPathNodeData);
    virtual ~GameBoardManager() = default;
    GameBoardManager(const GameBoardManager&) = delete;
    GameBoardManager& operator=(const GameBoardManager&) = delete;

    Engine::Ref<House> blueHouse;
    Engine::Ref<House> greenHouse;
    Engine::Ref<House> redHouse;
    Engine::Ref<House> yellowHouse;
    Engine::Ref<House> previousHouse;
    Engine::Ref<House> currentHouse;
    // Houses in seating order, filled by SetMyHouseUI.
    std::vector<Engine::Ref<House>> boardHouseOrder;
    Engine::Ref<GameBoardPathNodeData> gameBoardPathNodeData;
    // Blue, Green, Red, Yellow, in insertion order.
    std::vector<std::pair<Core::HouseColor, Engine::Ref<House>>> houseColorDictionary;
    std::map<std::string, Engine::Ref<House>> houseDictionary;
    GamePlayManager* gamePlayManager = nullptr;
    // The match's hub, where the notice of a skipped turn goes.
    Engine::Ref<PublisherEvent> events;
    Engine::Ref<Engine::GameObject> parentCanvas;
    MatchState& match;

    // Numbers the seats clockwise from the local house, which gets boardId.
    virtual void SetMyHouseUI(House* house, int boardId) = 0;

    void AddToPlayerHouseDictionary(const std::string& playerUserId, House* house);
    // Blue, Green and Yellow to their houses; any other colour to the red house.
    House* GetHouseFromColor(Core::HouseColor color) const;
    // The house with this seat number, or null.
    House* GetFourHouseFromId(int id) const;
    // The house a user sits in, or null.
    House* GetHouseOfUser(const std::string& userId) const;
    // The house the local player always plays, chosen by MatchState::mainPlayerHouseColor.
    House* GetMyHouse() const;

    // Seats the users of a room, in the given order, by their seat numbers (user id → 1 … 4): the local
    // user in its own house, numbering the seats clockwise from there, every other user by seat number.
    // A user without a seat or with one outside 1 … 4, a seat already taken and users beyond the four
    // houses are logged and left unseated; the others are seated all the same. Fills houseDictionary,
    // MatchState::myHouse and MatchState::playerColorDictionary.
    std::vector<SeatAssignment> SeatPlayers(const std::vector<std::string>& userIds,
                                            const std::map<std::string, int>& homePosition,
                                            const std::string& localUserId);

    // Runs the dice of the house that rolled; a user who is not seated or has left is ignored.
    void AnimateDice(const DiceThrowResEventData& diceResult);

protected:
    void SetUpBoard(const std::vector<House*>& houseList);
};

class FourHousesGameBoardManager final : public GameBoardManager {
public:
    // houseList: the four houses in the order Blue, Green, Red, Yellow.
    FourHousesGameBoardManager(MatchState& match, GamePlayManager* gamePlayManager,
                               Engine::GameObject* boardTransform,
                               GameBoardPathNodeData* gameBoardPathNodeData,
                               const std::vector<House*>& houseList);

    void SetMyHouseUI(House* house, int boardId) override;
};

}  // namespace Zorvik::GamePlay
