/*
 * Pins down the board rules as tables of inputs and expected results, with no room or clock
 * involved. The tests build on each other: positions counted from a seat's own start map onto a
 * shared ring, that ring decides which squares are safe, and destinations decide which pawns may
 * move. ApplyMove then combines these on a whole board, and the last test turns its kind of
 * outcome into points and bonus turns.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/Rules.h"

namespace Zorvik::Server {
namespace {

// The expected squares follow (13 * (seat - 1) + position - 1) mod 52 for positions 1 to 51. Seat
// 4 at 51 gives 39 + 50 = 89, which wraps to 37. Base, home column and out-of-range positions have
// no square and expect an empty optional.
TEST(RulesTest, PositionsMapOntoTheSharedTrack) {
    struct Case {
        int seat;
        int position;
        std::optional<int> square;
    };
    const Case cases[] = {
        {1, 1, 0},
        {1, 51, 50},
        {2, 1, 13},
        {3, 1, 26},
        {4, 1, 39},
        // Each seat's start is the square the previous seat reaches at position 14.
        {1, 14, 13},
        {2, 14, 26},
        {4, 14, 0},
        {2, 40, 0},
        {4, 51, 37},
        {1, 0, {}},
        {1, 52, {}},
        {3, 56, {}},
        {2, 57, {}},
        {1, -1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrackSquare(c.seat, c.position), c.square)
            << "seat " << c.seat << " position " << c.position;
    }
}

TEST(RulesTest, SafeSquaresAreTheStartsTheStarsAndOffTrack) {
    // 1, 14, 27 and 40 are the four starts as one seat counts them, 9, 22, 35 and 48 the stars. 0
    // is the base, and 52 to 57 lie past the shared track.
    const std::set<int> safe = {0, 1, 9, 14, 22, 27, 35, 40, 48, 52, 53, 54, 55, 56, 57};
    for (int position = 0; position <= kHomePosition; ++position) {
        EXPECT_EQ(IsSafePosition(position), safe.count(position) == 1) << "position " << position;
    }
    // The same squares are safe whichever house stands on them.
    for (int seat = 1; seat <= 4; ++seat) {
        // The range stays on the track because dereferencing an empty optional is undefined. Seat
        // 2 at position 9 and seat 1 at position 22 both stand on square 21, so both must count as
        // safe.
        for (int position = kStartPosition; position <= kLastTrackPosition; ++position) {
            EXPECT_EQ(IsSafeSquare(*TrackSquare(seat, position)), IsSafePosition(position))
                << "seat " << seat << " position " << position;
        }
    }
}

TEST(RulesTest, DestinationNeedsASixToLeaveTheBaseAndAnExactRollHome) {
    struct Case {
        int position;
        int roll;
        std::optional<int> to;
    };
    // A six from the base lands on 1, not 6. From 53 a 5 would reach 58, past home at 57, so there
    // is no move; rolls of 0 and 7 are refused as well.
    const Case cases[] = {
        {0, 6, 1},   {0, 5, {}},  {0, 1, {}},  {1, 6, 7},   {51, 1, 52}, {51, 6, 57}, {52, 5, 57},
        {53, 5, {}}, {56, 1, 57}, {56, 2, {}}, {57, 1, {}}, {57, 6, {}}, {10, 0, {}}, {10, 7, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Destination(c.position, c.roll), c.to) << "from " << c.position << " roll " << c.roll;
    }
}

TEST(RulesTest, LegalMovesForARoll) {
    struct Case {
        PawnPositions pawns;
        int roll;
        std::vector<int> moves;
    };
    // Pawn ids count from 1 and are expected in ascending order. In the first case pawn 1 leaves
    // the base and pawn 2 goes to 26, while pawn 3 would overshoot to 58 and pawn 4 is already
    // home.
    const Case cases[] = {
        {{0, 20, 52, 57}, 6, {1, 2}}, {{53, 57, 57, 57}, 5, {}},       {{55, 57, 57, 57}, 2, {1}},
        {{0, 0, 0, 0}, 5, {}},        {{0, 0, 0, 0}, 6, {1, 2, 3, 4}}, {{1, 0, 30, 56}, 1, {1, 3, 4}},
        {{57, 57, 57, 57}, 6, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LegalMoves(c.pawns, c.roll), c.moves) << "roll " << c.roll;
    }
}

TEST(RulesTest, ApplyMoveCapturesOnlyOnAPlainSquare) {
    struct Case {
        std::string name;
        std::vector<BoardPlayer> board;
        int pawnId;
        int roll;
        std::vector<PawnPositions> after;
        std::vector<Capture> captures;
    };
    // A captured pawn goes back to position 1, not to the base at 0. Captures list the victim's
    // index in the board (from 0), its pawn id (from 1) and its position before the capture. In
    // the case with three opponents, seat 2 at 47 and seat 3 at 34 both stand on square 7, where
    // seat 1 lands, while seat 4 at 20 is on square 6 and stays.
    const Case cases[] = {
        // Seat 2's position 47 is seat 1's position 8.
        {"capture",
         {{1, {5, 0, 0, 0}}, {2, {47, 0, 0, 0}}},
         1,
         3,
         {{8, 0, 0, 0}, {1, 0, 0, 0}},
         {{1, 1, 47}}},
        {"opposite seat",
         {{1, {30, 0, 0, 0}}, {3, {10, 0, 0, 0}}},
         1,
         6,
         {{36, 0, 0, 0}, {1, 0, 0, 0}},
         {{1, 1, 10}}},
        {"star square", {{1, {5, 0, 0, 0}}, {2, {48, 0, 0, 0}}}, 1, 4, {{9, 0, 0, 0}, {48, 0, 0, 0}}, {}},
        {"another start square",
         {{1, {10, 0, 0, 0}}, {2, {1, 0, 0, 0}}},
         1,
         4,
         {{14, 0, 0, 0}, {1, 0, 0, 0}},
         {}},
        {"passing over", {{1, {5, 0, 0, 0}}, {2, {47, 0, 0, 0}}}, 1, 4, {{9, 0, 0, 0}, {47, 0, 0, 0}}, {}},
        {"own token", {{1, {5, 8, 0, 0}}, {2, {0, 0, 0, 0}}}, 1, 3, {{8, 8, 0, 0}, {0, 0, 0, 0}}, {}},
        {"every opponent on the square",
         {{1, {5, 0, 0, 0}}, {2, {47, 47, 0, 0}}, {3, {34, 0, 0, 0}}, {4, {20, 0, 0, 0}}},
         1,
         3,
         {{8, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {20, 0, 0, 0}},
         {{1, 1, 47}, {1, 2, 47}, {2, 1, 34}}},
        {"home column", {{1, {50, 0, 0, 0}}, {2, {40, 0, 0, 0}}}, 1, 3, {{53, 0, 0, 0}, {40, 0, 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        // ApplyMove changes the board in place, so it works on a copy of the const case. The mover
        // is the player at index 0 in each case.
        std::vector<BoardPlayer> board = c.board;
        const MoveOutcome outcome = ApplyMove(board, 0, c.pawnId, c.roll);
        for (std::size_t k = 0; k < board.size(); ++k) EXPECT_EQ(board[k].pawns, c.after[k]) << c.name;
        // Stops the test on a size mismatch, since the loop below would otherwise index past the
        // end of the captures.
        ASSERT_EQ(outcome.captures.size(), c.captures.size()) << c.name;
        for (std::size_t k = 0; k < c.captures.size(); ++k) {
            EXPECT_EQ(outcome.captures[k].player, c.captures[k].player) << c.name;
            EXPECT_EQ(outcome.captures[k].pawnId, c.captures[k].pawnId) << c.name;
            EXPECT_EQ(outcome.captures[k].from, c.captures[k].from) << c.name;
        }
    }
}

TEST(RulesTest, PlayersWhoLeftAreNotCaptured) {
    // Same position as the plain capture case, except for the false flag on seat 2; its pawn must
    // stay on 47.
    std::vector<BoardPlayer> board = {{1, {5, 0, 0, 0}}, {2, {47, 0, 0, 0}, false}};
    const MoveOutcome outcome = ApplyMove(board, 0, 1, 3);
    EXPECT_TRUE(outcome.captures.empty());
    EXPECT_EQ(board[1].pawns[0], 47);
}

TEST(RulesTest, ScoringAndBonusTurns) {
    struct Case {
        std::string name;
        MoveOutcome outcome;
        int roll;
        int points;
        bool bonus;
    };
    // Points count the steps moved, not the roll: leaving the base with a six goes from 0 to 1 and
    // scores 1. Each capture adds its own points, but two captures still give a single yes for the
    // bonus. A six, a capture or reaching home earns it.
    const Case cases[] = {
        {"steps", {1, 5, 8, {}, false}, 3, 3, false},
        {"out of the base", {1, 0, 1, {}, false}, 6, 1, true},
        {"capture", {1, 5, 8, {{1, 1, 47}}, false}, 3, 3 + kCapturePoints, true},
        {"two captures", {1, 5, 8, {{1, 1, 47}, {1, 2, 47}}, false}, 3, 3 + 2 * kCapturePoints, true},
        {"home", {1, 54, 57, {}, true}, 3, 3 + kHomePoints, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovePoints(c.outcome), c.points) << c.name;
        EXPECT_EQ(EarnsBonusTurn(c.outcome, c.roll), c.bonus) << c.name;
    }
    // A captured token gives back every step beyond its start square.
    EXPECT_EQ(CapturePenalty(47), 46);
    EXPECT_EQ(CapturePenalty(2), 1);
}

}  // namespace
}  // namespace Zorvik::Server
