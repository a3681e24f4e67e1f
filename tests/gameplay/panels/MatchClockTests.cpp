/*
 * Checks the match clock on the overlay against a scripted HTTP server: where its starting time
 * comes from, when it warns and what it asks at zero. Opening the overlay sends a room query, the
 * reply sets the clock, frames count it down, and at zero a second query names the players with a
 * final move. Requests need real time while the clock needs game time, so the helpers keep the two
 * apart. Replies are scripted before the overlay opens, in the order they will be asked for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/GameTimerController.h"
#include "gameplay/panels/GameplayPanels.h"
#include "gameplay/panels/MatchPanelsFixture.h"
#include "gameplay/panels/MiscellaneousPanel.h"
#include "gameplay/panels/TimedPopup.h"
#include "net/RestApiManager.h"
#include "scenes/NetworkPopupWiring.h"
#include "support/ScriptedHttpServer.h"

namespace Zorvik::GamePlay {
namespace {

using Reply = Zorvik::Testing::ScriptedHttpServer::Reply;

class MatchClockTest : public Testing::MatchPanelsFixture {
protected:
    MatchClockTest() {
        // Runs while Init loads, before build_, so restManager_ is ready to be handed to the
        // clock. Both groups of settings get the scripted server's address, so requests go there
        // whichever group is used.
        initExtras_ = [this](Engine::Scene& s) {
            auto* rest = s.CreateRoot("RestApiManager")->AddComponent<Networking::RestApiManager>();
            restManager_ = Engine::Ref<Networking::RestApiManager>(rest);
            Zorvik::Scenes::ReportRequestErrorsWithPopups(*rest, UI::Overlays{});
            rest->serverSettings.apiUrl = server_.BaseUrl();
            rest->mobileServerSettings.apiUrl = server_.BaseUrl();
        };
        build_ = [this](Engine::Scene& s) {
            panels_ =
                BuildGameplayPanels(s, match_, *s.CreateRoot("MatchEvents")->AddComponent<PublisherEvent>());
            panels_.overlay->gameTimerController->audio = audio_;
            panels_.overlay->gameTimerController->rest = restManager_;
        };
        GameStartEventData start;
        // The match length in seconds, which the clock falls back on when the room reply gives 0
        // remaining.
        start.max_gameplay_time = 300;
        match_.gameStartData = std::make_shared<GameStartEventData>(start);
    }

    // Opens the overlay, whose clock then asks "room/active", and waits for the answer without
    // letting game time pass.
    void OpenOverlay() {
        Load();
        UI::PageStacker::AddPage(panels_.overlay);
        AwaitRequests(1);
    }
    // Frames of no game time until the server has seen that many requests and a little after.
    void AwaitRequests(std::size_t count) {
        // Real time, since the server answers outside the engine's frames. The limit only ends the
        // wait; a missing request shows up in the checks of the test that called this.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (server_.RequestCount() < count && std::chrono::steady_clock::now() < deadline) {
            engine_.Frame(0);
            std::this_thread::yield();
        }
        // A request that has been seen may still be waiting for its reply to be handled, so frames
        // go on for another 150 ms.
        const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        while (std::chrono::steady_clock::now() < settle) {
            engine_.Frame(0);
            std::this_thread::yield();
        }
    }
    GameTimerController& Clock() { return *panels_.overlay->gameTimerController; }
    std::string Shown() { return Clock().gameTimerText->Text(); }
    static Reply RoomActive(int remaining) {
        return {200, R"({"responseCode":100001,"data":{"room_id":4,"gameplay_remaining_time":)" +
                         std::to_string(remaining) + "}}"};
    }

    Zorvik::Testing::ScriptedHttpServer server_;
    GameplayPanels panels_;
    Engine::Ref<Networking::RestApiManager> restManager_;
};

TEST_F(MatchClockTest, WarnsAtTenAndFiveThenAsksWhoHasAFinalMove) {
    server_.Script(RoomActive(15));
    server_.Script({200, R"({"responseCode":100001,"data":{"remaining_turn_users":["Priya","Quinn"]}})"});
    OpenOverlay();
    ASSERT_TRUE(Clock().IsRunning());
    EXPECT_EQ(Shown(), "00:15");
    EXPECT_NE(server_.Requests()[0].find("room/active"), std::string::npos);

    // Four seconds take 15 to 11, one short of the first warning; the next second reaches 10 and
    // opens the note.
    RunFor(4);
    EXPECT_EQ(Shown(), "00:11");
    EXPECT_FALSE(panels_.timerEndPopup->IsActive());
    RunFor(1);
    EXPECT_EQ(Shown(), "00:10");
    EXPECT_TRUE(panels_.timerEndPopup->IsActive());
    EXPECT_FLOAT_EQ(Clock().gameTimerText->color.g, 0) << "the last seconds show in red";
    // The extra 0.1 puts the check past the note's two seconds. It also keeps later samples off
    // the tick edges: after 7.1 + 3 = 10.1 seconds the clock has ticked 10 times and shows 5.
    RunFor(2.1);
    EXPECT_FALSE(panels_.timerEndPopup->IsActive()) << "the note closes itself";
    // Played() empties the device's log, so this 0 covers the time up to here and the 1 below
    // counts only what came after.
    EXPECT_EQ(Played("FiveSecondsTimer"), 0);
    RunFor(3);
    EXPECT_EQ(Shown(), "00:05");
    EXPECT_EQ(Played("FiveSecondsTimer"), 1);

    RunFor(5);
    EXPECT_EQ(Shown(), "00:00");
    EXPECT_FALSE(Clock().IsRunning());
    EXPECT_FLOAT_EQ(Clock().gameTimerText->gameObject()->Rect().localScale.x, 1) << "the pulse stops";
    // The popup depends on the second reply, so real time has to pass before it is checked.
    AwaitRequests(2);
    // at() throws if the second request did not arrive, where an index would read past the end.
    const std::string turnQuery = server_.Requests().at(1);
    EXPECT_NE(turnQuery.find("room/user/turn"), std::string::npos);
    EXPECT_NE(turnQuery.find("user_id=me"), std::string::npos);
    ASSERT_TRUE(panels_.finalMovePopup->IsActive());
    EXPECT_EQ(panels_.finalMovePopup->text->Text(), "Final move for Priya, Quinn");
    RunFor(2.1);
    EXPECT_FALSE(panels_.finalMovePopup->IsActive());
    RunFor(3);
    EXPECT_EQ(server_.RequestCount(), 2u) << "the clock has ended";
}

TEST_F(MatchClockTest, WithoutRemainingTimeTheMatchLengthIsUsed) {
    server_.Script(RoomActive(0));
    OpenOverlay();
    EXPECT_EQ(Shown(), "05:00");
    RunFor(61);
    // 300 - 61 = 239 seconds are left, which is 3 minutes 59. spentTime carries that same
    // remaining figure.
    EXPECT_EQ(Shown(), "03:59");
    EXPECT_FLOAT_EQ(match_.spentTime, 239);
}

TEST_F(MatchClockTest, AFailedRoomQueryRunsNoClock) {
    server_.Script({500, "down"});
    OpenOverlay();
    EXPECT_FALSE(Clock().IsRunning());
    // Three seconds of frames show that a failed query does not fall back on the match length: the
    // text stays at zero.
    RunFor(3);
    EXPECT_EQ(Shown(), "00:00");
}

TEST_F(MatchClockTest, ABackgroundStayThatJumpsOverTheWarningsSkipsThem) {
    server_.Script(RoomActive(15));
    server_.Script({200, R"({"responseCode":100001,"data":{"remaining_turn_users":[]}})"});
    OpenOverlay();
    RunFor(2);
    ASSERT_EQ(Shown(), "00:13");
    engine_.SetApplicationPaused(true);
    // From 13, nine whole seconds away lead to 4, past both 10 and 5. No frame runs after the
    // return, so the text is already right when the pause ends.
    engine_.Frame(9.2);
    engine_.SetApplicationPaused(false);
    EXPECT_EQ(Shown(), "00:04");
    EXPECT_FALSE(panels_.timerEndPopup->IsActive());
    EXPECT_EQ(Played("FiveSecondsTimer"), 0);
    // Four more seconds reach zero, where the query is still sent; the empty list in its reply is
    // what keeps the popup shut.
    RunFor(4);
    AwaitRequests(2);
    EXPECT_FALSE(panels_.finalMovePopup->IsActive()) << "nobody left to move: no popup";
}

TEST(MatchClockText, ShowsMinutesAndSecondsAndNamesTheFinalMovers) {
    EXPECT_EQ(GameTimerController::FormatClock(0), "00:00");
    // 75 splits into 1 minute and 15 seconds. A negative time, as below, is shown as zero.
    EXPECT_EQ(GameTimerController::FormatClock(75), "01:15");
    EXPECT_EQ(GameTimerController::FormatClock(3599), "59:59");
    EXPECT_EQ(GameTimerController::FormatClock(-3), "00:00");
    EXPECT_EQ(GameTimerController::FinalMoveText({"P"}), "Final move for P");
    EXPECT_EQ(GameTimerController::FinalMoveText({"P", "Q", "R"}), "Final move for P, Q, R");
}

}  // namespace
}  // namespace Zorvik::GamePlay
