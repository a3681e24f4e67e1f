/*
 * Checks how seating turns the server's seat numbers into houses on the four-house board.
 * SeatPlayers takes the user ids, a map from user to seat and the local user's id, and the tests
 * read the outcome back from the houses, the match state and the board's lookups. The boards built
 * here share one match state and one set of houses, so the local colour has to be set before
 * seating, and a later seating overwrites the numbers left by an earlier one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gameplay/board/BoardFixture.h"

namespace Zorvik::GamePlay {
namespace {

using Core::HouseColor;

using SeatingTest = Testing::BoardFixture;

// seats[i] is the boardId expected on houses_[i]. localHouse is separate from localColour because
// the Violet and Orange rows both expect the Red house.
struct NumberingCase {
    HouseColor localColour;
    int localSeat;
    std::array<int, 4> seats;  // Blue, Green, Red, Yellow
    HouseColor localHouse;
};

// The local player always plays its own colour; the seats are numbered clockwise from it.
TEST_F(SeatingTest, SeatsAreNumberedClockwiseFromTheLocalHouse) {
    // In the third row Red is index 2 and takes seat 4, Yellow wraps round to 1, then Blue gets 2
    // and Green 3, which reads {2, 3, 4, 1} in array order.
    const NumberingCase cases[] = {
        {HouseColor::Blue, 1, {1, 2, 3, 4}, HouseColor::Blue},
        {HouseColor::Blue, 2, {2, 3, 4, 1}, HouseColor::Blue},
        {HouseColor::Red, 4, {2, 3, 4, 1}, HouseColor::Red},
        {HouseColor::Green, 3, {2, 3, 4, 1}, HouseColor::Green},
        {HouseColor::Yellow, 1, {2, 3, 4, 1}, HouseColor::Yellow},
        {HouseColor::Violet, 1, {3, 4, 1, 2}, HouseColor::Red},
        {HouseColor::Orange, 2, {4, 1, 2, 3}, HouseColor::Red},
    };
    for (const NumberingCase& c : cases) {
        match_.mainPlayerHouseColor = c.localColour;
        FourHousesGameBoardManager board(match_, nullptr, nullptr, nodeData_,
                                         std::vector<House*>(houses_.begin(), houses_.end()));
        board.SeatPlayers({"me"}, {{"me", c.localSeat}}, "me");
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(houses_[i]->boardId, c.seats[i]) << int(c.localColour) << i;
        // The cast relies on the enum values from Blue to Yellow matching the order of houses_.
        EXPECT_EQ(match_.myHouse.Get(), houses_[static_cast<std::size_t>(c.localHouse)]);
        EXPECT_EQ(board.GetHouseOfUser("me"), houses_[static_cast<std::size_t>(c.localHouse)]);
        EXPECT_EQ(board.boardHouseOrder.size(), 4u);
        EXPECT_EQ(board.GetFourHouseFromId(c.localSeat), houses_[static_cast<std::size_t>(c.localHouse)]);
    }
    EXPECT_EQ(manager_->GetFourHouseFromId(0), nullptr);
    EXPECT_EQ(manager_->GetFourHouseFromId(5), nullptr);
}

TEST_F(SeatingTest, ATwoPlayerRoomSeatsTheOpponentOpposite) {
    const auto seated = manager_->SeatPlayers({"a", "me"}, {{"me", 1}, {"a", 3}}, "me");
    ASSERT_EQ(seated.size(), 2u);
    // The local user comes first although the list passed in names it second.
    EXPECT_EQ(seated[0].userId, "me");
    EXPECT_EQ(manager_->GetHouseOfUser("a"), houses_[2]);
    EXPECT_EQ(match_.playerColorDictionary.at("a"), HouseColor::Red);
    EXPECT_EQ(match_.playerColorDictionary.at("me"), HouseColor::Blue);
}

// Seats outside 1 … 4, a seat taken twice, users without a seat and a fifth player are logged and left
// out; everyone else is seated as usual.
TEST_F(SeatingTest, UsersWithoutAValidFreeSeatAreLoggedAndLeftOut) {
    // "b" stands before "twin" in the user list, so it keeps seat 3; "nobody" and "extra" have no
    // entry here at all.
    const std::map<std::string, int> seats{{"me", 1},   {"zero", 0}, {"five", 5}, {"b", 3},
                                           {"twin", 3}, {"neg", -2}, {"a", 2},    {"c", 4}};
    const auto seated = manager_->SeatPlayers(
        {"me", "zero", "five", "b", "twin", "neg", "a", "nobody", "c", "extra"}, seats, "me");
    std::vector<std::string> users;
    for (const auto& entry : seated) users.push_back(entry.userId);
    // After the local user the order is that of the user list, not of the seats: "b" on seat 3
    // precedes "a" on seat 2.
    EXPECT_EQ(users, (std::vector<std::string>{"me", "b", "a", "c"}));
    EXPECT_EQ(manager_->houseDictionary.size(), 4u);
    for (const char* left : {"zero", "five", "twin", "neg", "nobody", "extra"}) {
        EXPECT_EQ(manager_->GetHouseOfUser(left), nullptr) << left;
        EXPECT_FALSE(match_.playerColorDictionary.contains(left)) << left;
    }
    EXPECT_EQ(LinesContaining("is not seated"), 6);

    // A result from someone who is not seated is ignored.
    manager_->AnimateDice(Testing::BoardFixture::Roll("five", 4));
    for (const House* house : houses_) EXPECT_EQ(house->diceValue, 0);
}

TEST_F(SeatingTest, ALocalUserWithoutASeatIsLeftOutButTheOthersAreSeated) {
    const auto seated = manager_->SeatPlayers({"me", "a"}, {{"me", 9}, {"a", 2}}, "me");
    ASSERT_EQ(seated.size(), 1u);
    EXPECT_EQ(seated[0].userId, "a");
    EXPECT_EQ(manager_->GetHouseOfUser("me"), nullptr);
    // Seat 9 cannot anchor the numbering, so the first house carries 1 and seat 2 falls on
    // houses_[1].
    EXPECT_EQ(houses_[0]->boardId, 1);
    EXPECT_EQ(manager_->GetHouseOfUser("a"), houses_[1]);
}

}  // namespace
}  // namespace Zorvik::GamePlay
