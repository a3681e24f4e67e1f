/*
 * Checks how a die responds to taps, server results, its mask and magic values. The fixture
 * subscribes to the dice events and stores what they raise in lists and counters, which the tests
 * compare. A tap raises a throw request and starts the roll; a result passed to AnimateDice shows
 * the face and gives the house its value, which can lead to a token move. The die takes no further
 * tap until UpdateHouseDice(true) enables it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gameplay/board/BoardFixture.h"
#include "gameplay/dice/Dice.h"
#include "gameplay/dice/DiceManager.h"
#include "gameplay/dice/PublisherEvent.h"

namespace Zorvik::GamePlay {
namespace {

// The seated board with the local player's turn and die enabled; records what the dice raise.
class DiceTest : public Testing::BoardFixture {
protected:
    DiceTest() {
        // The order of these subscriptions fixes the index of each token, and the destructor
        // relies on the same order.
        tokens_ = {
            events_->OnSendDiceThrowRequest.Add(
                [this](bool magic, int value) { requests_.emplace_back(magic, value); }),
            events_->OnDiceRolled.Add([this] { ++rolled_; }),
            events_->OnSetSixRolled.Add([this](int value) { sixes_.push_back(value); }),
            events_->OnSetToastMessage.Add([this](const std::string& text) { toasts_.push_back(text); }),
            events_->OnHideHintHand.Add([this] { ++hintsHidden_; })};
        Seat({5, 0, 0, 0}, {7, 0, 0, 0});
        MyDice()->SetDiceMask(false);
        Mine()->UpdateHouseDice(true);
    }

    ~DiceTest() override {
        // The handlers capture this fixture, so each is removed from the event that issued its
        // token before the recording members go away.
        events_->OnSendDiceThrowRequest.Remove(tokens_[0]);
        events_->OnDiceRolled.Remove(tokens_[1]);
        events_->OnSetSixRolled.Remove(tokens_[2]);
        events_->OnSetToastMessage.Remove(tokens_[3]);
        events_->OnHideHintHand.Remove(tokens_[4]);
    }

    Dice* MyDice() const { return Mine()->dice.Get(); }
    Dice* DiceOf(const std::string& user) const { return HouseOf(user)->dice.Get(); }
    Engine::SpritePtr FaceSprite(int value) {
        // Faces count from one and the manager's elements from zero, so face 4 is element 3.
        return engine_.Scenes().FindObjectsOfType<DiceManager>().front()->GetDiceElement(value - 1);
    }

    // Each pair holds the magic flag and the requested value; a plain roll is recorded as false
    // and 0.
    std::vector<std::pair<bool, int>> requests_;
    std::vector<int> sixes_;
    std::vector<std::string> toasts_;
    int rolled_ = 0;
    int hintsHidden_ = 0;

private:
    std::array<Engine::EventToken, 5> tokens_{};
};

TEST_F(DiceTest, ATapAsksForARollAndRollsUntilTheServersValueIsShown) {
    Tap(MyDice()->gameObject());
    EXPECT_EQ(requests_, (std::vector<std::pair<bool, int>>{{false, 0}}));
    EXPECT_EQ(rolled_, 1);
    EXPECT_EQ(hintsHidden_, 1);
    EXPECT_TRUE(MyDice()->IsRolling());
    EXPECT_TRUE(MyDice()->diceRollAnimation->gameObject()->ActiveSelf());
    EXPECT_FALSE(MyDice()->diceButton->interactable);
    RunSeconds(1);
    EXPECT_TRUE(MyDice()->IsRolling()) << "the die rolls until the server answers";
    // The button is not interactable during a roll, so this second tap must not add a request.
    Tap(MyDice()->gameObject());
    EXPECT_EQ(requests_.size(), 1u);

    // The answer ends the roll at once. With the token at 5, a roll of 4 produces the move from 5
    // to 9 expected below.
    manager_->AnimateDice(Roll("me", 4));
    EXPECT_EQ(MyDice()->diceImage->sprite, FaceSprite(4));
    EXPECT_FALSE(MyDice()->IsRolling());
    EXPECT_FALSE(MyDice()->diceRollAnimation->gameObject()->ActiveSelf());
    EXPECT_FALSE(MyDice()->diceButton->interactable);
    EXPECT_EQ(Mine()->diceValue, 4);
    // The house took over: its only token that can move was sent.
    EXPECT_EQ(moves_, (std::vector<Move>{{1, 5, 9}}));

    Mine()->UpdateHouseDice(true);
    EXPECT_FALSE(MyDice()->isDiceClicked);
    EXPECT_TRUE(MyDice()->diceButton->interactable);
}

TEST_F(DiceTest, TapsOutsideTheLocalPlayersTurnOrWhileTheProfileIsOpenAreIgnored) {
    enum class Why { ProfileOpen, OtherHousesTurn, OtherHousesDie };
    const std::pair<const char*, Why> cases[] = {
        {"profile panel open", Why::ProfileOpen},
        {"another house's turn", Why::OtherHousesTurn},
        {"another house's die on its turn", Why::OtherHousesDie},
    };
    for (const auto& [name, why] : cases) {
        // Only the first case installs this hook. It is cleared at the end of the pass, so that
        // the later cases are refused because of the turn alone.
        if (why == Why::ProfileOpen) MyDice()->isProfilePanelOpen = [] { return true; };
        if (why != Why::ProfileOpen) match_.currentHouse = HouseOf("a");
        Dice* dice = why == Why::OtherHousesDie ? DiceOf("a") : MyDice();
        // Lifting the mask and enabling the button leaves the case's own condition as the only
        // reason for the tap to be ignored.
        dice->SetDiceMask(false);
        dice->UpdateDiceButtonState(true);
        Tap(dice->gameObject());
        EXPECT_TRUE(requests_.empty()) << name;
        EXPECT_FALSE(dice->IsRolling()) << name;
        EXPECT_TRUE(dice->diceButton->interactable) << name;
        MyDice()->isProfilePanelOpen = nullptr;
        match_.currentHouse = Mine();
    }
    EXPECT_EQ(rolled_, 0);
}

TEST_F(DiceTest, AnotherPlayersResultShowsItsFaceRollsBrieflyAndMovesNothingHere) {
    // No tap comes first here, so the result itself starts the roll. It is still running after 0.2
    // seconds and over by 0.4.
    manager_->AnimateDice(Roll("a", 2));
    EXPECT_EQ(DiceOf("a")->diceImage->sprite, FaceSprite(2));
    EXPECT_EQ(HouseOf("a")->diceValue, 2);
    EXPECT_TRUE(DiceOf("a")->IsRolling());
    RunSeconds(0.2);
    EXPECT_TRUE(DiceOf("a")->IsRolling());
    RunSeconds(0.2);
    EXPECT_FALSE(DiceOf("a")->IsRolling());
    EXPECT_TRUE(moves_.empty());
}

// One result and the reports expected from it: sixes stays empty when nothing should be raised.
struct SixCase {
    const char* name;
    const char* roller;
    bool localTurn;
    int value;
    std::vector<int> sixes;
};

TEST_F(DiceTest, OnlyASixOnTheLocalPlayersTurnIsReported) {
    const SixCase cases[] = {
        {"local six", "me", true, 6, {1}},
        {"local five", "me", true, 5, {}},
        {"opponent's six", "a", false, 6, {}},
    };
    for (const SixCase& c : cases) {
        // The list outlives each pass, so it is emptied to keep one case's report out of the next.
        sixes_.clear();
        match_.currentHouse = c.localTurn ? Mine() : HouseOf("a");
        manager_->AnimateDice(Roll(c.roller, c.value, false));
        EXPECT_EQ(sixes_, c.sixes) << c.name;
    }
}

TEST_F(DiceTest, AZeroOnlyRecordsTheValueAndABadValueShowsNothing) {
    const Engine::SpritePtr before = MyDice()->diceImage->sprite;
    // Starting from 3 proves that the zero is really written and is not just a leftover default.
    Mine()->diceValue = 3;
    manager_->AnimateDice(Roll("me", 0));
    EXPECT_EQ(Mine()->diceValue, 0);
    EXPECT_EQ(MyDice()->diceImage->sprite, before);
    EXPECT_TRUE(MyDice()->diceButton->interactable);
    // Nine has no face, so the sprite stays as it was, no token moves and one line is logged.
    manager_->AnimateDice(Roll("me", 9));
    EXPECT_EQ(MyDice()->diceImage->sprite, before);
    EXPECT_TRUE(moves_.empty());
    EXPECT_EQ(LinesContaining("Dice value 9"), 1);
}

TEST_F(DiceTest, TheThirdSixInARowShowsTheSkippedTurnNotice) {
    auto result = Roll("me", 6, false);
    // The notice follows this flag and not a count of sixes: one flagged result is enough, and the
    // unflagged six after it adds no second toast.
    result.six_roll_skip_turn = true;
    manager_->AnimateDice(result);
    EXPECT_EQ(toasts_, std::vector<std::string>{"3 times six, turn skipped."});
    manager_->AnimateDice(Roll("me", 6, false));
    EXPECT_EQ(toasts_.size(), 1u);
}

TEST_F(DiceTest, TheMaskCoversTheDieWhenItIsNotThisSeatsTurn) {
    MyDice()->SetDiceMask(true);
    // A masked tap is answered with a log line and no request.
    Tap(MyDice()->gameObject());
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(LinesContaining("Its not your turn"), 1);
    MyDice()->SetDiceMask(false);
    EXPECT_FALSE(MyDice()->diceButtonMask->gameObject()->ActiveSelf());
    Tap(MyDice()->gameObject());
    EXPECT_EQ(requests_.size(), 1u);
    // Still one line in total, so the tap that went through logged no refusal.
    EXPECT_EQ(LinesContaining("Its not your turn"), 1);
}

TEST_F(DiceTest, AMagicValueIsAskedForExactlyOnce) {
    Mine()->SetMagicDice(3);
    EXPECT_TRUE(MyDice()->magicDiceEffect->IsPlaying());
    Tap(MyDice()->gameObject());
    // Enabling the die for a new roll does not bring the magic value back: the first tap used up
    // the 3, and the second asks for a plain roll.
    Mine()->UpdateHouseDice(true);
    Tap(MyDice()->gameObject());
    EXPECT_EQ(requests_, (std::vector<std::pair<bool, int>>{{true, 3}, {false, 0}}));
    // The effect is stopped by its own call, separately from the value being used.
    Mine()->StopMagicDiceEffect();
    EXPECT_FALSE(MyDice()->magicDiceEffect->IsPlaying());
}

}  // namespace
}  // namespace Zorvik::GamePlay
