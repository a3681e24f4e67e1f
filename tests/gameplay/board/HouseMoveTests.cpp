/*
 * Tests how a house turns a dice result into a token move and how that move is finished.
 * CheckForActivePawns sorts the tokens by what the dice allows, then sends a forced move or a pass
 * at once, or makes tokens selectable and waits for a tap. ShowPreviousHouseTurnOutcome later
 * brings the server's confirmation, and only that completes the turn, whatever the local walk has
 * done by then. The tests drive the real match scene frame by frame and read the sent moves,
 * events and log lines the fixture records. Captures and players leaving are covered at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/board/BoardFixture.h"

namespace Zorvik::GamePlay {
namespace {

using Testing::BoardFixture;

// One board position and dice value with the expected sorting of the tokens. Token ids run from 1
// to 4, so positions[0] belongs to token 1. Position 0 is the base and 57 is home.
struct RuleCase {
    const char* name;
    std::vector<int> positions;
    int dice;
    // Tokens already on the track that can advance by the full dice value without passing 57.
    // Tokens in the base are not listed here, even on a six.
    std::vector<int> active;
    // The active tokens together with those in the base. Base tokens are listed for any dice
    // value, so three with all in the base gives {1, 2, 3, 4} although none of them can move.
    std::vector<int> eligibleForSix;
    std::vector<int> finished;
    // The move sent at once (forced or pass), or none when the player chooses.
    std::optional<BoardFixture::Move> sent;
    // Empty whenever a move was sent at once, since there is nothing left to choose.
    std::vector<int> selectable;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class MovableTokenTest : public BoardFixture, public testing::WithParamInterface<RuleCase> {};

TEST_P(MovableTokenTest, TheDiceResultForcesPassesOrOffersAChoice) {
    const RuleCase& c = GetParam();
    Seat(c.positions);
    // Set by hand because no dice animation runs here to store the value in the house.
    Mine()->diceValue = c.dice;
    Mine()->CheckForActivePawns(Roll("me", c.dice));
    EXPECT_EQ(Mine()->activePawns, c.active);
    EXPECT_EQ(Mine()->pawnsEligibleForSix, c.eligibleForSix);
    EXPECT_EQ(Mine()->finishedPawns, c.finished);
    if (c.sent) {
        // Comparing the whole list also rules out a second move being sent. The move {0, 0, 0} is
        // a pass.
        EXPECT_EQ(moves_, std::vector<Move>{*c.sent});
    } else {
        EXPECT_TRUE(moves_.empty());
    }
    std::vector<int> selectable;
    for (int id = 1; id <= 4; ++id)
        if (Token(id)->IsSelectable()) selectable.push_back(id);
    EXPECT_EQ(selectable, c.selectable);
    // A forced move waits for the server's confirmation before it walks.
    for (int id = 1; id <= 4; ++id) EXPECT_FALSE(Token(id)->IsWalking());
}

// In the first case the six moves token 2 from 20 to 26 or brings token 1 out, so the player
// chooses; token 3 would need 52 + 6 = 58, one past home. With 55 and a two, 55 + 2 = 57 is
// exactly home and is forced. With 53 and a five, 58 overshoots and the turn is passed.
INSTANTIATE_TEST_SUITE_P(
    TokenRules, MovableTokenTest,
    testing::Values(
        RuleCase{"SixWithTwoEligible", {0, 20, 52, 57}, 6, {2}, {1, 2}, {4}, std::nullopt, {1, 2}},
        RuleCase{"SixOutOfTheBase", {0, 57, 57, 57}, 6, {}, {1}, {2, 3, 4}, BoardFixture::Move{1, 0, 1}, {}},
        RuleCase{
            "SixForcedOnTheTrack", {53, 10, 57, 57}, 6, {2}, {2}, {3, 4}, BoardFixture::Move{2, 10, 16}, {}},
        RuleCase{
            "SixWithNothingEligible", {52, 53, 57, 57}, 6, {}, {}, {3, 4}, BoardFixture::Move{0, 0, 0}, {}},
        RuleCase{
            "FiveOvershootsHome", {53, 57, 57, 57}, 5, {}, {}, {2, 3, 4}, BoardFixture::Move{0, 0, 0}, {}},
        RuleCase{
            "TwoForcedHome", {55, 57, 57, 57}, 2, {1}, {1}, {2, 3, 4}, BoardFixture::Move{1, 55, 57}, {}},
        RuleCase{
            "ThreeWithAllInTheBase", {0, 0, 0, 0}, 3, {}, {1, 2, 3, 4}, {}, BoardFixture::Move{0, 0, 0}, {}},
        RuleCase{"ThreeWithAChoice", {0, 5, 9, 56}, 3, {2, 3}, {1, 2, 3}, {}, std::nullopt, {2, 3}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

using HouseMoveTest = BoardFixture;

// With a six, all four of these tokens could move, so the silence comes only from the other user's
// id in the first call and the false can_move_token in the second.
TEST_F(HouseMoveTest, AResultThatIsNotTheLocalPlayersOrCannotMoveSendsNothing) {
    Seat({0, 5, 9, 20});
    Mine()->diceValue = 6;
    Mine()->CheckForActivePawns(Roll("a", 6));
    Mine()->CheckForActivePawns(Roll("me", 6, false));
    EXPECT_TRUE(moves_.empty());
    for (int id = 1; id <= 4; ++id) EXPECT_FALSE(Token(id)->IsSelectable());
}

// One moment and one target square for the server's confirmation of a move the player has already
// chosen.
struct WalkCase {
    const char* name;
    // The confirmation arrives while the local walk of 5 → 8 is still on its way, or after it ended.
    bool duringWalk;
    // The square the server names, which may fall short of the chosen square 8 or lie beyond it.
    int confirmedTo;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class ConfirmedWalkTest : public BoardFixture, public testing::WithParamInterface<WalkCase> {};

// The player's choice walks at once; whatever the local walk did, the server's confirmation ends the
// move at pawn_to, exactly once.
TEST_P(ConfirmedWalkTest, TheMoveFinishesOnceAtTheConfirmedSquare) {
    const WalkCase& c = GetParam();
    // With a three, tokens 1 and 2 can both move, to 8 and to 13, so the house must offer a choice
    // and not send a move by itself.
    Seat({5, 10, 0, 0});
    Mine()->diceValue = 3;
    Mine()->CheckForActivePawns(Roll("me", 3));
    ASSERT_TRUE(Token(1)->IsSelectable());
    // Counts the event that announces a finished move. The handler refers to this local variable,
    // so it is removed again before the test returns.
    int moved = 0;
    const auto movedToken = events_->OnPawnMoved.Add([&moved] { ++moved; });
    Tap(Token(1)->gameObject());
    EXPECT_EQ(moves_, (std::vector<Move>{{1, 5, 8}}));
    EXPECT_FALSE(Token(1)->IsSelectable());
    EXPECT_FALSE(Token(2)->IsSelectable());
    EXPECT_TRUE(Token(1)->IsWalking());

    if (!c.duringWalk) {
        // Long enough for the three steps to end. The token then stands on square 8, measured on
        // screen, yet no finished move has been announced because the server has not spoken.
        RunSeconds(1.5);
        EXPECT_FALSE(Token(1)->IsWalking());
        const Engine::Vec2 at = Token(1)->gameObject()->ScreenRect().Center();
        const Engine::Vec2 square = BlueNode(8)->gameObject()->ScreenRect().Center();
        EXPECT_LT((at - square).Length(), 1.0f);
        EXPECT_EQ(moved, 0) << "the local walk alone must not finish the move";
    }
    int completed = 0;
    Mine()->ShowPreviousHouseTurnOutcome(Confirm(1, 5, c.confirmedTo, {c.confirmedTo, 10, 0, 0}),
                                         [&completed](const TurnUpdateEventData& update) {
                                             EXPECT_EQ(update.pawn_id, 1);
                                             ++completed;
                                         });
    // Leaves time for the rest of the walk and for any correction, so a second completion would
    // also show up in the counters.
    RunSeconds(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(Token(1)->positionId, c.confirmedTo);
    // A token at rest is a child of its square in the scene, so the parent proves it was really
    // placed there and did not merely stop nearby.
    EXPECT_EQ(Token(1)->gameObject()->Parent(), BlueNode(c.confirmedTo)->gameObject());
    EXPECT_FALSE(Token(1)->IsWalking());
    // The house also takes over the position list sent with the confirmation.
    EXPECT_EQ(Mine()->pawnPositionList, (std::vector<int>{c.confirmedTo, 10, 0, 0}));
    events_->OnPawnMoved.Remove(movedToken);
}

// The last two cases interrupt a walk planned from 5 to 8 and must still end on 7 and on 10.
INSTANTIATE_TEST_SUITE_P(
    TokenWalks, ConfirmedWalkTest,
    testing::Values(WalkCase{"AfterTheWalk", false, 8}, WalkCase{"DuringTheWalk", true, 8},
                    WalkCase{"AfterTheWalkShorter", false, 7}, WalkCase{"DuringTheWalkShorter", true, 7},
                    WalkCase{"DuringTheWalkLonger", true, 10}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// A forced move is sent without a tap, but the token stays put until the confirmation arrives.
// Reaching 57 then raises both the confetti and the reach-home banner.
TEST_F(HouseMoveTest, AForcedMoveHomeWalksOnTheConfirmationWithConfettiAndTheBanner) {
    Seat({55, 57, 57, 57});
    int confetti = 0;
    int banners = 0;
    const auto confettiToken = events_->OnPlayConfetti.Add([&confetti](Engine::Vec2) { ++confetti; });
    const auto bannerToken = events_->OnShowReachHome.Add([&banners] { ++banners; });
    Mine()->diceValue = 2;
    Mine()->CheckForActivePawns(Roll("me", 2));
    ASSERT_EQ(moves_, (std::vector<Move>{{1, 55, 57}}));
    // Half a second without a confirmation: the token must still be on 55.
    RunSeconds(0.5);
    EXPECT_EQ(Token(1)->positionId, 55);

    int completed = 0;
    Mine()->ShowPreviousHouseTurnOutcome(Confirm(1, 55, 57),
                                         [&completed](const TurnUpdateEventData&) { ++completed; });
    EXPECT_TRUE(Token(1)->IsWalking());
    RunSeconds(1.5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(confetti, 1);
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(Token(1)->gameObject()->Parent(), BlueNode(57)->gameObject());

    // Home is final: never selectable again, and a tap there sends nothing.
    Token(1)->SetButtonState(true);
    EXPECT_FALSE(Token(1)->IsSelectable());
    Token(1)->OnClickPawn();
    EXPECT_EQ(moves_.size(), 1u);

    // Another player's token reaching home throws confetti but shows no banner.
    HouseOf("a")->SetupHouse({56, 0, 0, 0});
    // Confirm fills in the local user, so the id is replaced to make this the opponent's move. The
    // null callback shows that a caller need not ask for the completion.
    TurnUpdateEventData theirs = Confirm(1, 56, 57);
    theirs.user_id = "a";
    HouseOf("a")->ShowPreviousHouseTurnOutcome(theirs, nullptr);
    RunSeconds(1);
    EXPECT_EQ(confetti, 2);
    EXPECT_EQ(banners, 1);
    events_->OnPlayConfetti.Remove(confettiToken);
    events_->OnShowReachHome.Remove(bannerToken);
}

// With canMovePawn false, a tap still sends the choice, here 10 + 4 = 14, but starts no local
// walk. The confirmation alone moves the token, so there is no earlier walk to reconcile.
TEST_F(HouseMoveTest, AChoiceInTheLastSecondsIsSentButOnlyTheConfirmationWalks) {
    Seat({5, 10, 0, 0});
    Mine()->canMovePawn = false;
    Mine()->diceValue = 4;
    Mine()->CheckForActivePawns(Roll("me", 4));
    Tap(Token(2)->gameObject());
    EXPECT_EQ(moves_, (std::vector<Move>{{2, 10, 14}}));
    EXPECT_FALSE(Token(2)->IsWalking());
    int completed = 0;
    Mine()->ShowPreviousHouseTurnOutcome(Confirm(2, 10, 14),
                                         [&completed](const TurnUpdateEventData&) { ++completed; });
    EXPECT_TRUE(Token(2)->IsWalking());
    RunSeconds(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Token(2)->positionId, 14);
}

// A confirmation naming a token the house does not have still lets the turn go on; one with a square
// off the board ends on the last square.
TEST_F(HouseMoveTest, BadConfirmationsStillFinishTheTurn) {
    Seat({50, 10, 0, 0});
    int completed = 0;
    const auto count = [&completed](const TurnUpdateEventData&) { ++completed; };
    Mine()->ShowPreviousHouseTurnOutcome(Confirm(7, 0, 3), count);
    // Checked before any frame has run: with no token to walk, the completion is called
    // immediately.
    EXPECT_EQ(completed, 1);
    Mine()->ShowPreviousHouseTurnOutcome(Confirm(1, 50, 99), count);
    // The target 99 is cut to 57, so the token walks seven squares from 50 and the turn completes
    // after that.
    RunSeconds(2.5);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(Token(1)->positionId, 57);
    EXPECT_GE(LinesContaining("off the board"), 1);
}

TEST_F(HouseMoveTest, ACapturedTokenWalksBackToTheStartSquare) {
    // The farther a captured token has to go back, the shorter its step: 0.073 s from square 2,
    // but 0.035 s from square 40.
    EXPECT_DOUBLE_EQ(Pawn::KillStepSeconds(2), 0.073);
    EXPECT_DOUBLE_EQ(Pawn::KillStepSeconds(40), 0.035);
    Seat({5, 0, 0, 0}, {40, 2, 0, 0});
    House* theirs = HouseOf("a");
    theirs->GetPawn(1)->usedPathNodeList = {38, 39, 40};
    theirs->KillPawn(1);
    EXPECT_TRUE(theirs->GetPawn(1)->usedPathNodeList.empty());
    EXPECT_EQ(LinesContaining("40 Kill Time: 0.035"), 1);
    // Right after the capture the token hangs under the common parent of the squares, no longer
    // under a square of its own, while it walks back.
    EXPECT_EQ(theirs->GetPawn(1)->gameObject()->Parent(), theirs->housePathNodes[0]->gameObject()->Parent());
    // From 40 to 1 there are 39 steps of 0.035 s, about 1.4 s, so three seconds suffice. The token
    // ends on position 1, the start square, and not in the base at 0.
    RunSeconds(3);
    EXPECT_EQ(theirs->GetPawn(1)->positionId, 1);
    EXPECT_EQ(theirs->GetPawn(1)->gameObject()->Parent(), theirs->housePathNodes[0]->gameObject());

    // From the second square it is a single step of 0.073 s.
    theirs->KillPawn(2);
    // Two frames last about 0.033 s, less than the single step of 0.073 s, so the position must
    // not have changed yet.
    RunFrames(2);
    EXPECT_EQ(theirs->GetPawn(2)->positionId, 2);
    RunSeconds(0.15);
    EXPECT_EQ(theirs->GetPawn(2)->positionId, 1);
    EXPECT_EQ(theirs->GetPawn(2)->gameObject()->Parent(), theirs->housePathNodes[0]->gameObject());

    // An unknown token id leaves a log line and has no other effect that the caller must handle.
    theirs->KillPawn(9);
    EXPECT_EQ(LinesContaining("Capture of unknown token 9"), 1);
}

TEST_F(HouseMoveTest, AnOpponentWhoLeavesTakesTheTokensOffTheBoardWhileTheLocalOnesStay) {
    Seat({5, 20, 0, 0}, {10, 30, 57, 0});
    House* theirs = HouseOf("a");
    // The tokens are collected first because leaving empties the house's own list. Their objects
    // still exist afterwards, only inactive, so they can be checked through these pointers.
    std::vector<Pawn*> tokens;
    for (int id = 1; id <= 4; ++id) tokens.push_back(theirs->GetPawn(id));
    theirs->OnRoomLeft();
    EXPECT_TRUE(theirs->didLeaveRoom);
    EXPECT_TRUE(theirs->pawns.empty());
    for (Pawn* token : tokens) EXPECT_FALSE(token->gameObject()->ActiveSelf());
    // After a second the positions must read 0, so no departed token still counts as standing on a
    // square.
    RunSeconds(1);
    for (Pawn* token : tokens) EXPECT_EQ(token->positionId, 0);

    // Its dice results are ignored from now on.
    manager_->AnimateDice(Roll("a", 5));
    EXPECT_EQ(theirs->diceValue, 0);

    // For the local house the list is emptied too, but the token objects stay visible on their
    // squares: square 5 still has its one active child.
    Mine()->OnRoomLeft();
    EXPECT_EQ(Mine()->pawns.size(), 0u);
    const auto kept = BlueNode(5)->gameObject();
    ASSERT_EQ(kept->ChildCount(), 1u);
    EXPECT_TRUE(kept->Child(0)->ActiveSelf());
}

}  // namespace
}  // namespace Zorvik::GamePlay
