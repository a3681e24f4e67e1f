/*
 * Checks a player's seat panel: the ring that empties over a turn, the warnings near its end, the
 * flashing board corner, the marks for skipped turns and the score animation. StartTimer sets the
 * ring going, frames drain it, and the turn ends by running out or by StopTimer. What the panel
 * reports through its events is gathered in canMove_, stops_ and vibrations_, which the tests
 * compare with the expected calls. One panel serves a whole test, so table rows run in order on
 * the state the row before left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Tween.h"
#include "gameplay/panels/MatchPanelsFixture.h"
#include "gameplay/panels/Player.h"
#include "gameplay/panels/PlayerPanelBuilder.h"
#include "gameplay/panels/SkippedChancesPanel.h"
#include "gameplay/protocol/MatchEventData.h"

namespace Zorvik::GamePlay {
namespace {

using Engine::Color;

// Compares within a small tolerance, because the colours are floats, and leaves alpha out.
bool SameColour(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

class TurnRingTest : public Testing::MatchPanelsFixture {
protected:
    TurnRingTest() {
        build_ = [this](Engine::Scene& s) {
            // The corner image is made first because the builder is given it as the thing to
            // flash.
            Engine::GameObject* root = s.CreateRoot("Board");
            root->Rect().Stretch();
            board_ = Engine::GameObject::Create("Corner", root)->AddComponent<Engine::Image>();
            Engine::GameObject* anchor = Engine::GameObject::Create("SeatAnchor", root);
            anchor->Rect().Center({340, 130});
            player_ =
                BuildPlayerPanel(anchor, settings_, session_, Color::Rgb(0x1e88e5), PanelSide::Left, board_);
            player_->audio = audio_;
        };
        Load();
        player_->SetPlayer("me", "Asha", 5, true);
        // The handlers go on after SetPlayer, so the lists and counts hold only what the tests
        // themselves cause.
        player_->OnCanMovePawnChanged.Add([this](bool can) { canMove_.push_back(can); });
        player_->OnTurnStopped.Add([this] { ++stops_; });
        player_->OnVibrationRequested.Add([this] { ++vibrations_; });
    }

    float Fill() const { return player_->timer->fillAmount; }
    Color RingColour() const { return player_->timer->color; }

    Engine::Image* board_ = nullptr;
    Player* player_ = nullptr;
    std::vector<bool> canMove_;
    int stops_ = 0;
    int vibrations_ = 0;
};

TEST_F(TurnRingTest, TheRingEmptiesOverTheTurnAndChangesColourByThirds) {
    struct Case {
        float turnTime;
        float remaining;
        float startFill;
        float seconds;  // the ring runs this long
        // Sample times with the colour expected then.
        std::vector<std::pair<double, Color>> colours;
    };
    // The colour changes at two thirds and one third of the full turn. With 30 seconds the fill is
    // 0.83 after 5, 0.6 after 12 and 0.3 after 21, one sample in each third.
    const Case cases[] = {
        {30,
         0,
         1,
         30,
         {{5, Player::DefaultTimerStartColor},
          {12, Player::DefaultTimerMidColor},
          {21, Player::DefaultTimerEndColor}}},
        // A rejoin mid-turn: 12 of 30 seconds left starts at 0.4, already below two thirds.
        {30, 12, 0.4f, 12, {{1, Player::DefaultTimerMidColor}, {3, Player::DefaultTimerEndColor}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        player_->ResetTimer();
        // A remaining time of 0 means a full turn; any other value sets the starting fill, here 12
        // / 30 = 0.4.
        player_->StartTimer(c.turnTime, "other", c.remaining);
        EXPECT_NEAR(Fill(), c.startFill, 1e-4f);
        // No frame has run yet, so even the rejoin row, already below two thirds, still has the
        // start colour.
        EXPECT_TRUE(SameColour(RingColour(), Player::DefaultTimerStartColor));
        EXPECT_TRUE(player_->timer->gameObject()->ActiveSelf());
        double elapsed = 0;
        for (const auto& [at, colour] : c.colours) {
            // The sample times count from the start of the turn, so only the gap since the
            // previous sample is run.
            RunFor(at - elapsed);
            elapsed = at;
            EXPECT_TRUE(SameColour(RingColour(), colour)) << "at " << at << " s";
            // The fill falls evenly from its starting value: in the rejoin row, after 3 of 12
            // seconds, 0.4 * (1 - 0.25) = 0.3.
            EXPECT_NEAR(Fill(), c.startFill * (1 - static_cast<float>(at) / c.seconds), 0.01f);
        }
        // Stops 0.2 seconds before the end, so the 0.4 run below lands 0.2 seconds after it.
        RunFor(c.seconds - 0.2 - elapsed);
        EXPECT_TRUE(player_->IsTimerRunning());
        EXPECT_FALSE(player_->diceMask->ActiveSelf());
        RunFor(0.4);
        EXPECT_FALSE(player_->IsTimerRunning()) << "the ring ran out";
        EXPECT_FALSE(player_->timer->gameObject()->ActiveSelf());
        EXPECT_TRUE(player_->diceMask->ActiveSelf()) << "an expired turn covers the seat";
    }
    // One stop for each ring that ran out; the ResetTimer calls add none.
    EXPECT_EQ(stops_, 2);
}

TEST_F(TurnRingTest, TheLocalTurnWarnsInItsLastThreeSecondsAndLocksLocalWalks) {
    struct Case {
        const char* playerTurn;
        int sounds;
        std::vector<bool> canMove;
        int vibrations;
    };
    // A local turn allows walks at its start and forbids them in the last seconds, with three
    // warning sounds and one vibration. Another player's turn gives the first signal only.
    const Case cases[] = {
        {"me", 3, {true, false}, 1},
        {"other", 0, {true}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerTurn);
        // The recorders are cleared for each row so that one turn's signals are not counted in the
        // next.
        canMove_.clear();
        vibrations_ = 0;
        player_->ResetTimer();
        player_->StartTimer(10, c.playerTurn, 0);
        // 6.9 of 10 seconds leave 3.1, just before the warnings begin. The 3.3 that follow run
        // past the end of the turn.
        RunFor(6.9);
        EXPECT_EQ(canMove_, std::vector<bool>{true}) << "no lock before the last seconds";
        RunFor(3.3);
        EXPECT_EQ(Played("TurnAboutToEnd"), c.sounds);
        EXPECT_EQ(canMove_, c.canMove);
        EXPECT_EQ(vibrations_, c.vibrations);
        EXPECT_FALSE(player_->IsTimerRunning());
    }
    vibrations_ = 0;
    // Switched off after the panel was built, and the next StartTimer still has to obey it.
    settings_.isVibrationOn = false;
    player_->StartTimer(10, "me", 0);
    EXPECT_EQ(vibrations_, 0) << "vibration off: none";
}

TEST_F(TurnRingTest, TheBoardCornerFlashesWhileTheRingRunsAndStoppingRecordsTheTimeLeft) {
    player_->StartTimer(20, "other", 0);
    // The extremes start at the opposite ends of the range, so the samples alone decide them.
    float low = 1;
    float high = 0;
    // 40 frames are about two thirds of a second, long enough for the flash to reach both a dark
    // and a nearly white value. Red and blue move together and alpha stays at 1.
    for (int i = 0; i < 40; ++i) {
        RunFor(Dt);
        low = std::min(low, board_->color.r);
        high = std::max(high, board_->color.r);
        EXPECT_FLOAT_EQ(board_->color.r, board_->color.b);
        EXPECT_FLOAT_EQ(board_->color.a, 1);
    }
    EXPECT_LT(low, 0.7f);
    EXPECT_GT(high, 0.95f);

    // Takes off the 40 frames already run, so exactly 5 of the 20 seconds have passed and 15 are
    // left when the ring is stopped.
    RunFor(5 - 40 * Dt);
    player_->StopTimer();
    EXPECT_EQ(stops_, 1);
    EXPECT_NEAR(player_->turnTimeStopped, 15, 0.05f);
    EXPECT_FALSE(player_->IsTimerRunning());
    // Stopping has to put the corner back to white at once, whatever point the flash had reached.
    EXPECT_TRUE(SameColour(board_->color, Color::White()));
    RunFor(0.5);
    EXPECT_TRUE(SameColour(board_->color, Color::White())) << "the flash ended with the ring";
    EXPECT_TRUE(Logged("_flashLight"));

    player_->StartTimer(20, "me", 0);
    RunFor(4);
    player_->SetDiceRolledTime();
    // Like turnTimeStopped, this records the time left and not the time used: 20 - 4 = 16.
    EXPECT_NEAR(player_->diceRolledTime, 16, 0.05f);
}

TEST_F(TurnRingTest, SkippedTurnMarksShowTheCountForThreeSeconds) {
    SkippedChancesPanel& marks = *player_->skippedChancesPanel;
    // Reads the marks afresh at each call, in order from first to third, so it can be used again
    // after each change.
    const auto sprites = [&] {
        std::vector<std::string> names;
        for (const Engine::Image* mark :
             {marks.firstSkip.Get(), marks.secondSkip.Get(), marks.thirdSkip.Get()})
            names.push_back(mark->sprite->name);
        return names;
    };
    struct Case {
        int count;
        std::vector<std::string> names;
    };
    // The order of the rows matters: 4 and -1 leave the marks alone, so they are expected to show
    // what the row for 3 set.
    const Case cases[] = {
        {0, {"OpenMark", "OpenMark", "OpenMark"}},  {1, {"SkipMark", "OpenMark", "OpenMark"}},
        {2, {"SkipMark", "SkipMark", "OpenMark"}},  {3, {"SkipMark", "SkipMark", "SkipMark"}},
        {4, {"SkipMark", "SkipMark", "SkipMark"}},  // outside 0..3: unchanged
        {-1, {"SkipMark", "SkipMark", "SkipMark"}},
    };
    for (const Case& c : cases) {
        marks.SetData(c.count);
        EXPECT_EQ(sprites(), c.names) << c.count;
    }

    TurnUpdateEventData update;
    // The count is already 2 here, so it is the flag alone that keeps the marks hidden.
    update.is_skip_turn = false;
    update.turn_skip_count = 2;
    player_->CheckForSkippedChances(update);
    EXPECT_FALSE(marks.panel->gameObject()->ActiveSelf()) << "a turn that was played shows no marks";
    update.is_skip_turn = true;
    player_->CheckForSkippedChances(update);
    EXPECT_EQ(sprites(), (std::vector<std::string>{"SkipMark", "SkipMark", "OpenMark"}));
    EXPECT_TRUE(marks.panel->gameObject()->ActiveInHierarchy());
    // Checks at 2.9 and 3.1 seconds sit on either side of the three-second mark.
    RunFor(2.9);
    EXPECT_TRUE(marks.panel->gameObject()->ActiveSelf());
    RunFor(0.2);
    EXPECT_FALSE(marks.panel->gameObject()->ActiveSelf());
}

TEST_F(TurnRingTest, ScoreChangesFloatTheDifferenceThenCountTheScore) {
    struct Case {
        int to;
        const char* floating;
        Color colour;
    };
    // The score starts at 5 from SetPlayer, so going to 12 floats +7 in green. The next row starts
    // from 12, and going to 2 floats -10 in red.
    const Case cases[] = {{12, "+7", Color{0, 1, 0, 1}}, {2, "-10", Color{1, 0, 0, 1}}};
    for (const Case& c : cases) {
        player_->UpdatePoints(c.to);
        // The score itself changes at once; only the text on the panel follows later.
        EXPECT_EQ(player_->score, c.to);
        Engine::Label* floating = player_->addScoreText.Get();
        ASSERT_TRUE(floating->gameObject()->ActiveSelf());
        EXPECT_EQ(floating->Text(), c.floating);
        EXPECT_TRUE(SameColour(floating->color, c.colour));
        // The difference is gone after about a second, and 0.7 more lets the shown number reach
        // the new score. pointsFrom then equals it, ready as the start of the next count.
        RunFor(1.05);
        EXPECT_FALSE(floating->gameObject()->ActiveSelf());
        RunFor(0.7);
        EXPECT_EQ(player_->points->Text(), std::to_string(c.to));
        EXPECT_EQ(player_->pointsFrom, c.to);
    }
    const auto shown = player_->points->Text();
    // The score is already 2 after the last row, so this call changes nothing.
    player_->UpdatePoints(2);
    EXPECT_FALSE(player_->addScoreText->gameObject()->ActiveSelf()) << "no change, no animation";
    EXPECT_EQ(player_->points->Text(), shown);
}

TEST(PlayerMoverIndex, SeatThreeOfATwoSeatRoomIsTheSecondMover) {
    struct Case {
        int seat;
        int seats;
        int index;
    };
    // The index is normally the seat less one, so seat 3 of 4 gives 2. With two seats the players
    // sit at 1 and 3, and seat 3 has to give 1, or the index would fall outside a list of two.
    const Case cases[] = {{1, 2, 0}, {3, 2, 1}, {1, 4, 0}, {2, 4, 1}, {3, 4, 2}, {4, 4, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(Player::MoverIndex(c.seat, c.seats), c.index) << c.seat << "/" << c.seats;
}

}  // namespace
}  // namespace Zorvik::GamePlay
