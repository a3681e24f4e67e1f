/*
 * Drives the countdown page shown before a match with server pushes and stepped frames, and checks
 * what it shows, what it writes to the match state and which scene it asks for. A push goes in
 * through socket_, the page ticks down as frames run, and at zero it closes and asks the switcher
 * for the match scene. The switcher only records names, so loads_ tells how often a load was asked
 * for. Both scenes are already loaded when a test body starts, because the constructor calls
 * Load().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/panels/GameStartsInPanel.h"
#include "gameplay/panels/MatchPanelsFixture.h"

namespace Zorvik::GamePlay {
namespace {

class GameStartsInPanelTest : public Testing::MatchPanelsFixture {
protected:
    GameStartsInPanelTest() {
        // Must be set before Load(), since loading the Gameplay scene is what runs it. Init is
        // loaded first and fills sceneSwitcher_, so it can be handed over here.
        build_ = [this](Engine::Scene& s) {
            panel_ = BuildGameStartsInPanel(s, match_);
            panel_->sceneSwitcher = sceneSwitcher_;
        };
        Load();
    }

    // The wait is the difference of the two times, whatever the local clock says: 1000 and 1005
    // give 5 seconds.
    static std::string GameStart(int roomId, int eventTime, int startTime) {
        return Push(2, R"({"room_id":)" + std::to_string(roomId) +
                           R"(,"tournament_id":7,"tournament_type":1,"prize_pool":40,)" + R"("event_time":)" +
                           std::to_string(eventTime) + R"(,"game_start_time":)" + std::to_string(startTime) +
                           R"(,"turn_time":30,"player_turn":"me"})");
    }
    std::string Shown() const { return panel_->gameTimerText->Text(); }
    bool Open() const { return panel_->IsActive(); }

    GameStartsInPanel* panel_ = nullptr;
    std::vector<std::string>& loads_ = sceneLoads_;
};

TEST_F(GameStartsInPanelTest, CountsDownFromTheGameStartThenLoadsTheMatchOnce) {
    match_.killedCount = 3;
    match_.diceRolledCount = 9;
    ASSERT_TRUE(socket_->DispatchMessage(GameStart(77, 1000, 1005)));
    EXPECT_TRUE(Open());
    EXPECT_EQ(Shown(), "4") << "the first tick comes at once";
    EXPECT_EQ(match_.waitTime, 5);
    EXPECT_EQ(match_.killedCount, 0);
    EXPECT_EQ(match_.diceRolledCount, 0);
    ASSERT_TRUE(match_.gameStartData);
    EXPECT_EQ(match_.gameStartData->room_id, 77);

    std::vector<std::string> shown;
    // The display stands at 4 after the first tick, so four more seconds bring it to 0.
    for (int second = 0; second < 4; ++second) {
        RunFor(1);
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_FALSE(Open());
    EXPECT_EQ(loads_, std::vector<std::string>{"Gameplay"});
    RunFor(2);
    EXPECT_EQ(loads_.size(), 1u);
}

TEST_F(GameStartsInPanelTest, ARepeatedGameStartGivesNoSecondCountdownOrLoad) {
    ASSERT_TRUE(socket_->DispatchMessage(GameStart(77, 1000, 1005)));
    RunFor(2);
    ASSERT_EQ(Shown(), "2");
    match_.diceRolledCount = 1;
    // The server repeats the push, and the lobby hands the start over as well.
    ASSERT_TRUE(socket_->DispatchMessage(GameStart(77, 1002, 1005)));
    panel_->OnGameStart(*match_.gameStartData);
    EXPECT_EQ(Shown(), "2");
    // The second push alone would give 1005 - 1002 = 3, so a wait of 5 shows it was not taken.
    EXPECT_EQ(match_.waitTime, 5) << "the first start's wait is kept";
    EXPECT_EQ(match_.diceRolledCount, 1) << "the counters are not reset again";
    RunFor(1);
    EXPECT_EQ(Shown(), "1") << "one countdown, one tick a second";
    RunFor(1);
    EXPECT_EQ(loads_, std::vector<std::string>{"Gameplay"});

    // While the match loads the lobby may still hear the start and open the page again.
    ASSERT_TRUE(socket_->DispatchMessage(GameStart(77, 1005, 1005)));
    UI::PageStacker::AddPage(panel_);
    RunFor(2);
    EXPECT_FALSE(Open());
    EXPECT_EQ(loads_, std::vector<std::string>{"Gameplay"});
}

TEST_F(GameStartsInPanelTest, ARejoinClosesAtTheFirstTick) {
    // The stored times are 60 seconds apart, yet a rejoin skips the wait: the page closes inside
    // AddPage, before any frame runs.
    match_.isRoomRejoin = true;
    GameStartEventData stored;
    stored.room_id = 5;
    stored.event_time = 100;
    stored.game_start_time = 160;
    match_.gameStartData = std::make_shared<GameStartEventData>(stored);
    UI::PageStacker::AddPage(panel_);
    EXPECT_FALSE(Open());
    EXPECT_EQ(loads_, std::vector<std::string>{"Gameplay"});
    EXPECT_EQ(match_.waitTime, 0);
}

TEST_F(GameStartsInPanelTest, TimeInTheBackgroundCountsOnceAtTheNextTick) {
    ASSERT_TRUE(socket_->DispatchMessage(GameStart(8, 0, 10)));
    RunFor(1);
    ASSERT_EQ(Shown(), "8");
    engine_.SetApplicationPaused(true);
    // The 5 seconds away are taken off in one go by the first frame after the return: 8 - 5 = 3.
    engine_.Frame(5.0);
    engine_.SetApplicationPaused(false);
    RunFor(Dt);
    EXPECT_EQ(Shown(), "3");
    RunFor(3);
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(loads_.size(), 1u);
}

TEST_F(GameStartsInPanelTest, ASceneSwitchThatClosesThePageLoadsNothing) {
    ASSERT_TRUE(socket_->DispatchMessage(GameStart(8, 0, 10)));
    sceneSwitcher_->OnSceneSwitching.Invoke();
    UI::PageStacker::Refresh();
    EXPECT_FALSE(Open());
    // Closing at zero asks for the match, so a close from outside has to be told apart from it.
    EXPECT_TRUE(loads_.empty());
}

}  // namespace
}  // namespace Zorvik::GamePlay
