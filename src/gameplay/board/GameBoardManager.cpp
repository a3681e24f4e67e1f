/*
 * Keeps the four houses of a match findable by colour, by seat number and by user id, and places
 * the room's users in them. SetUpBoard assigns the houses and hands each its route, SetMyHouseUI
 * writes the seat numbers into House::boardId, and SeatPlayers matches users against those
 * numbers, so the steps have to run in that order. The user lookup that SeatPlayers fills is the
 * one AnimateDice goes through to find the house that rolled.
 */
#include "gameplay/board/GameBoardManager.h"

#include <algorithm>
#include <set>

#include "art/BoardLayout.h"
#include "core/GlobalConstants.h"
#include "engine/Log.h"
#include "gameplay/MatchState.h"
#include "gameplay/dice/Dice.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/protocol/MatchEventData.h"

namespace Zorvik::GamePlay {

namespace {

using Core::HouseColor;
using Engine::Log;

constexpr int FirstSeat = 1;
constexpr int LastSeat = 4;

bool IsSeat(int seat) { return seat >= FirstSeat && seat <= LastSeat; }

}  // namespace

GameBoardManager::GameBoardManager(MatchState& matchState, GamePlayManager* gamePlayManager,
                                   Engine::GameObject* parentCanvasObject,
                                   GameBoardPathNodeData* pathNodeData)
    : gameBoardPathNodeData(pathNodeData),
      gamePlayManager(gamePlayManager),
      parentCanvas(parentCanvasObject),
      match(matchState) {}

void GameBoardManager::SetUpBoard(const std::vector<House*>& houseList) {
    // A position past the end of the list gives null, so with three houses the yellow one stays
    // empty and the guards below skip it.
    const auto at = [&houseList](std::size_t i) { return i < houseList.size() ? houseList[i] : nullptr; };
    blueHouse = at(0);
    greenHouse = at(1);
    redHouse = at(2);
    yellowHouse = at(3);
    if (houseList.size() != 4) Log::Error("The board needs four houses, got ", houseList.size());
    if (GameBoardPathNodeData* data = gameBoardPathNodeData.Get()) {
        if (blueHouse)
            blueHouse->SetHouse(data->GetBlueHouseNodes(), data->GetBlueHousePawnInitialPositions());
        if (greenHouse)
            greenHouse->SetHouse(data->GetGreenHouseNodes(), data->GetGreenHousePawnInitialPositions());
        if (redHouse) redHouse->SetHouse(data->GetREdHouseNodes(), data->GetRedHousePawnInitialPositions());
        if (yellowHouse)
            yellowHouse->SetHouse(data->GetYellowHouseNodes(), data->GetYellowHousePawnInitialPositions());
    }
    // The order of these entries matters: SetMyHouseUI walks them from the local house onwards to
    // hand out seat numbers, so swapping two colours would put users in the wrong corners.
    houseColorDictionary.clear();
    houseColorDictionary.emplace_back(HouseColor::Blue, blueHouse);
    houseColorDictionary.emplace_back(HouseColor::Green, greenHouse);
    houseColorDictionary.emplace_back(HouseColor::Red, redHouse);
    houseColorDictionary.emplace_back(HouseColor::Yellow, yellowHouse);
}

void GameBoardManager::AddToPlayerHouseDictionary(const std::string& playerUserId, House* house) {
    // A user already in the map is moved to the new house instead of getting a second entry.
    houseDictionary[playerUserId] = house;
}

House* GameBoardManager::GetHouseFromColor(HouseColor color) const {
    switch (color) {
        case HouseColor::Blue:
            return blueHouse.Get();
        case HouseColor::Green:
            return greenHouse.Get();
        case HouseColor::Yellow:
            return yellowHouse.Get();
        default:
            return redHouse.Get();
    }
}

House* GameBoardManager::GetFourHouseFromId(int id) const {
    // The seat number is compared with boardId, which is 0 by default and so matches no seat from
    // 1 to 4 until SetMyHouseUI has numbered the houses.
    for (const auto& [colour, house] : houseColorDictionary)
        if (house && house->boardId == id) return house.Get();
    return nullptr;
}

House* GameBoardManager::GetHouseOfUser(const std::string& userId) const {
    const auto found = houseDictionary.find(userId);
    return found == houseDictionary.end() ? nullptr : found->second.Get();
}

House* GameBoardManager::GetMyHouse() const { return GetHouseFromColor(match.mainPlayerHouseColor); }

std::vector<SeatAssignment> GameBoardManager::SeatPlayers(const std::vector<std::string>& userIds,
                                                          const std::map<std::string, int>& homePosition,
                                                          const std::string& localUserId) {
    std::vector<SeatAssignment> seated;
    std::set<const House*> taken;
    std::set<std::string> done;
    // Records one seating in every lookup at once. It dereferences the house, so both callers
    // check for null first.
    const auto seat = [&](const std::string& userId, House* house) {
        seated.push_back({userId, house});
        taken.insert(house);
        done.insert(userId);
        AddToPlayerHouseDictionary(userId, house);
        match.playerColorDictionary[userId] = house->GetHouseColor();
    };

    House* myHouse = GetMyHouse();
    match.myHouse = myHouse;
    const auto local = homePosition.find(localUserId);
    const bool localSeated = local != homePosition.end() && IsSeat(local->second);
    if (!localSeated)
        Log::Error("The local user has no seat 1 … 4 in the room; seats are numbered from 1 without it");
    // Numbering comes before the loop because GetFourHouseFromId searches by these numbers. If the
    // local user has seat 3 and plays Blue, then Blue is 3, Green 4, Red 1 and Yellow 2, and a
    // user with seat 1 goes to Red. Without a local seat the local house becomes number 1 and
    // stays free for the user who holds seat 1.
    if (myHouse) SetMyHouseUI(myHouse, localSeated ? local->second : FirstSeat);
    if (myHouse && localSeated) seat(localUserId, myHouse);
    // Marked as done even when not seated, so the loop below neither places the local user in
    // another house nor reports it again.
    done.insert(localUserId);

    for (const std::string& userId : userIds) {
        if (done.contains(userId)) continue;
        // Marked before the checks, so a user id that is listed twice is handled, and logged,
        // once.
        done.insert(userId);
        const auto entry = homePosition.find(userId);
        if (entry == homePosition.end() || !IsSeat(entry->second)) {
            Log::Error("User ", userId, " has no seat 1 … 4 in the room and is not seated");
            continue;
        }
        House* house = GetFourHouseFromId(entry->second);
        // When two users carry the same seat number, the one earlier in userIds keeps the house.
        if (!house || taken.contains(house)) {
            Log::Error("Seat ", entry->second, " of user ", userId, " is taken; the user is not seated");
            continue;
        }
        seat(userId, house);
    }
    return seated;
}

void GameBoardManager::AnimateDice(const DiceThrowResEventData& diceResult) {
    House* house = GetHouseOfUser(diceResult.user_id);
    if (house && !house->didLeaveRoom && house->dice) {
        // The callback holds an Engine::Ref and tests it when the dice reports back, instead of
        // relying on a raw pointer taken before the animation.
        const Engine::Ref<House> owner(house);
        house->dice->AnimateDice(diceResult, [owner](const DiceThrowResEventData& result) {
            if (owner) owner->CheckForActivePawns(result);
        });
    }
    // Kept outside the house check, so the notice of the skipped turn goes out even when the
    // roller has no house here or has left.
    if (diceResult.six_roll_skip_turn && events)
        events->OnSetToastMessage.Invoke(std::string(Core::GlobalConstants::SixThreeTimesRolled));
}

FourHousesGameBoardManager::FourHousesGameBoardManager(MatchState& matchState,
                                                       GamePlayManager* gamePlayManager,
                                                       Engine::GameObject* boardTransform,
                                                       GameBoardPathNodeData* gameBoardPathNodeData,
                                                       const std::vector<House*>& houseList)
    : GameBoardManager(matchState, gamePlayManager, boardTransform, gameBoardPathNodeData) {
    // Only colours and routes are set at construction; seat numbers follow when SeatPlayers calls
    // SetMyHouseUI.
    SetUpBoard(houseList);
}

void FourHousesGameBoardManager::SetMyHouseUI(House* house, int boardId) {
    boardHouseOrder.clear();
    for (const auto& [colour, entry] : houseColorDictionary) boardHouseOrder.push_back(entry);
    const auto found = std::find(boardHouseOrder.begin(), boardHouseOrder.end(), Engine::Ref<House>(house));
    if (found == boardHouseOrder.end()) {
        Log::Error("SetMyHouseUI: the local house is not on the board");
        return;
    }
    auto index = static_cast<std::size_t>(found - boardHouseOrder.begin());
    int seat = boardId;
    // Seat number and list index advance together and wrap separately: the number from 4 to 1, the
    // index from the last entry to 0. Starting at Red (index 2) with seat 1 gives Red 1, Yellow 2,
    // Blue 3, Green 4. A null entry still uses up its number, so the houses after it keep their
    // places.
    for (std::size_t n = 0; n < boardHouseOrder.size(); ++n) {
        if (House* entry = boardHouseOrder[index].Get()) entry->boardId = seat;
        seat = seat + 1 < 5 ? seat + 1 : 1;
        index = index + 1 < boardHouseOrder.size() ? index + 1 : 0;
    }
}

}  // namespace Zorvik::GamePlay
