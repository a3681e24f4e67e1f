/*
 * Checks how the lobby hands a player over to a match. A start can come from a GameStart push,
 * from a room state push that answers a rejoin request, or from the REST answer to "room/active"
 * after a reconnection. The fixture builds the join pages around a fake socket and a recording
 * scene switcher, then counts the countdown pages opened and collects the scenes asked for. Tests
 * raise events on the socket, the socket manager or the main menu, run engine frames, and read
 * those records together with match_. The records build up over a test, so tables of cases either
 * clear them or state running totals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerPrefsConstants.h"
#include "core/RecordingSceneSwitcher.h"
#include "core/SecuredPlayerPrefs.h"
#include "gameplay/panels/GameStartsInPanel.h"
#include "gameplay/protocol/MatchEventData.h"
#include "lobby/JoinTestFixture.h"
#include "lobby/MainMenuManager.h"
#include "lobby/join/JoinPages.h"
#include "lobby/join/MatchStartController.h"
#include "lobby/join/TournamentJoinEvents.h"
#include "net/TournamentData.h"
#include "net/UserDataEventData.h"
#include "net/WSSocketManager.h"
#include "support/Registration.h"

namespace Zorvik::Lobby {
namespace {

using Core::PlayerPrefsConstants;
using Networking::SocketResponseGameEventType;
using Testing::RegisterIn;

// The countdown is the gap between event_time and game_start_time: GameStart(11, 3) gives 1000 and
// 1003, so three seconds. The tournament is fixed at 7, which is why a test that wants the start
// accepted first registers the player in 7.
nlohmann::json GameStart(int room, int countdown) {
    return {{"room_id", room},
            {"tournament_id", 7},
            {"tournament_type", 2},
            {"event_time", 1000},
            {"game_start_time", 1000 + countdown},
            {"turn_time", 15},
            {"active_player_list", nlohmann::json::array()}};
}

// The lobby with its countdown page; the scene switches it asks for are counted, not made.
class MatchStartTest : public Testing::LobbyTest {
protected:
    MatchStartTest() {
        pageToken_ = UI::Page::OnAnyPageOpened.Add([this](const std::string& name) {
            if (name == "GameStartsInPanel") ++countdownsOpened_;
        });
        notActiveToken_ = match_.OnRoomNotActive.Add([this] { ++roomNotActive_; });
        LoadScene("MainMenu", [this](Engine::Scene& menu) {
            // Never opened: the tests raise its reconnection themselves.
            Engine::GameObject* holder = menu.CreateRoot("WSSocketManager");
            // The holder is inactive before the component is added, so the manager never sits on
            // an active object.
            holder->SetActive(false);
            socketManager_ = holder->AddComponent<Networking::WSSocketManager>();
            // One recorder serves both the controller and the countdown panel, so switches_ holds
            // the requests of either. A start that made both of them load the match would show up
            // as two entries.
            auto* switcher =
                menu.CreateRoot("SceneSwitcher")->AddComponent<Core::Testing::RecordingSceneSwitcher>();
            switcher->onLoadScene = [this](const std::string& name, Engine::LoadSceneMode) {
                switches_.push_back(name);
            };
            controller_ =
                BuildJoinPages(menu, match_, overlays_, nullptr, joinEvents_,
                               Engine::Ref<Networking::WSSocketManager>(socketManager_), restManager_)
                    .matchStart;
            controller_->sceneSwitcher = switcher;
            // Made after the controller, which therefore gets its reference to the main menu
            // afterwards.
            mainMenu_ = menu.CreateRoot("MainMenuManager")
                            ->AddComponent<MainMenuManager>(playerSettings_, wallet_, lobbyProgress_, signIn_,
                                                            match_, session_);
            mainMenu_->overlays = overlays_;
            controller_->mainMenu = Engine::Ref<MainMenuManager>(mainMenu_);
            GamePlay::BuildGameStartsInPanel(menu, match_)->sceneSwitcher = switcher;
        });
    }
    // Both handlers capture this. The page event belongs to the Page class and outlives the
    // fixture, so a handler left on it would write into a destroyed test when the next one opens a
    // page.
    ~MatchStartTest() override {
        UI::Page::OnAnyPageOpened.Remove(pageToken_);
        match_.OnRoomNotActive.Remove(notActiveToken_);
    }

    // Turns engine time into frames of a sixtieth of a second: one second is 60 frames, and a part
    // of a frame is cut off. Nothing sleeps.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60)); }
    std::size_t Emitted(const std::string& action) const {
        return static_cast<std::size_t>(std::count(socket_.emitted.begin(), socket_.emitted.end(), action));
    }
    // Room 0 means that no match is running.
    static Networking::UserDataEventData UserData(int room) {
        Networking::UserDataEventData data;
        data.room_active.room_id = room;
        return data;
    }

    // Exists before the constructor body loads the scene, so listeners made with the scene find
    // it. It is gone again before the base destructor unloads the scenes, so unregistrations made
    // during that unload no longer reach it.
    Testing::FakeSocket socket_;
    Networking::WSSocketManager* socketManager_ = nullptr;
    MatchStartController* controller_ = nullptr;
    // Raises the user data answers.
    MainMenuManager* mainMenu_ = nullptr;
    std::vector<std::string> switches_;
    int countdownsOpened_ = 0;
    int roomNotActive_ = 0;
    Engine::EventToken pageToken_ = 0;
    Engine::EventToken notActiveToken_ = 0;
};

// Two pushes and a reconnection answer all name room 11 and must end in one countdown and one
// scene load.
TEST_F(MatchStartTest, GameStartHandsTheMatchOverThroughOneCountdown) {
    RegisterIn(match_, 7);
    socket_.Push(SocketResponseGameEventType::GameStart, GameStart(11, 3));
    // One second into a three-second countdown: the page must be open and no scene asked for yet.
    Seconds(1);
    ASSERT_EQ(countdownsOpened_, 1);
    ASSERT_NE(match_.gameStartData, nullptr);
    EXPECT_EQ(match_.gameStartData->room_id, 11);
    EXPECT_EQ(match_.gameStartData->tournament_type, 2);
    EXPECT_TRUE(switches_.empty()) << "the countdown runs first";

    // The same start again, and a reconnection that finds the room running, while counting down.
    socket_.Push(SocketResponseGameEventType::GameStart, GameStart(11, 3));
    // Without a stored login the reconnection would ask the server nothing, and the second way
    // into the match would go untested.
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, PlayerPrefsConstants::TRUE);
    server_.Script({200, R"({"responseCode":100001,"data":{"room_id":11}})"});
    socketManager_->OnRejoinRoomCheck.Invoke();
    // The answer travels in real time, so this waits for it. The frames run meanwhile also move
    // the countdown on.
    PumpUntilRequests(1);
    Seconds(4);
    EXPECT_EQ(countdownsOpened_, 1);
    EXPECT_EQ(switches_, (std::vector<std::string>{"Gameplay"})) << "one scene load";
    EXPECT_EQ(controller_->StartedRoomId(), 11);
}

// The GameStart names tournament 7. It must be ignored when the player has no tournament, has a
// different one, or has the right one without a completed join.
TEST_F(MatchStartTest, AGameStartForATournamentThePlayerIsNotRegisteredInKeepsTheLobby) {
    struct Case {
        const char* name;
        std::int64_t registeredIn;
        bool joined;
    };
    for (const Case c :
         {Case{"never registered", 0, false}, Case{"registered in another tournament", 8, true},
          Case{"the join was refused", 7, false}}) {
        if (c.registeredIn != 0) RegisterIn(match_, c.registeredIn);
        // Set after RegisterIn so that the value of the case stands, whatever the registration
        // wrote.
        match_.hasJoinedTournament = c.joined;
        socket_.Push(SocketResponseGameEventType::GameStart, GameStart(11, 3));
        // Five seconds outlast the three-second countdown, so a start wrongly accepted would have
        // reached the scene switch by now.
        Seconds(5);
        EXPECT_EQ(countdownsOpened_, 0) << c.name;
        EXPECT_TRUE(switches_.empty()) << c.name;
        EXPECT_EQ(controller_->StartedRoomId(), 0) << c.name;
    }
    // The same push now succeeds, which shows that the silence above came from the registration
    // and that the ignored starts left nothing behind to block a real one.
    RegisterIn(match_, 7);
    socket_.Push(SocketResponseGameEventType::GameStart, GameStart(11, 3));
    Seconds(5);
    EXPECT_EQ(countdownsOpened_, 1);
    EXPECT_EQ(switches_, (std::vector<std::string>{"Gameplay"}));
}

TEST_F(MatchStartTest, RestartWithARunningRoomAsksForItsStateOnce) {
    struct Case {
        int room;
        std::size_t rejoinRequests;
        int notActive;
    };
    // Each case raises the user data twice. Room 0 reports "not active" both times and asks for
    // nothing. Room 12 asks on the first and holds back on the second, because the first request
    // is still unanswered: one request, no report.
    for (const Case c : {Case{0, 0, 2}, Case{12, 1, 0}}) {
        SCOPED_TRACE(c.room);
        socket_.emitted.clear();
        roomNotActive_ = 0;
        // Every "user/master/data" answer reports the room.
        mainMenu_->OnUserProfileData.Invoke(UserData(c.room));
        mainMenu_->OnUserProfileData.Invoke(UserData(c.room));
        EXPECT_EQ(match_.isRoomRejoin, c.room != 0);
        EXPECT_EQ(Emitted("sockets/room/rejoin"), c.rejoinRequests);
        EXPECT_EQ(roomNotActive_, c.notActive);
    }
    // The type is 1 here, unlike the 2 of GameStart, so the check below proves that the match data
    // came from this answer.
    nlohmann::json state = {{"room_id", 12},
                            {"tournament_id", 7},
                            {"tournament_type", 1},
                            {"is_game_started", true},
                            {"active_player_list", nlohmann::json::array()}};
    // The test never registers the player in a tournament: an answer to a pending rejoin starts
    // the match without that check.
    socket_.Push(SocketResponseGameEventType::RoomStateResponse, state);
    Frames(3);
    ASSERT_NE(match_.gameStartData, nullptr);
    EXPECT_EQ(match_.gameStartData->room_id, 12);
    EXPECT_EQ(match_.gameStartData->tournament_type, 1);
    EXPECT_EQ(countdownsOpened_, 1);
    Seconds(2);
    EXPECT_EQ(switches_, (std::vector<std::string>{"Gameplay"}));
}

TEST_F(MatchStartTest, ARejoinWhoseRoomStateNeverCameIsAskedAgain) {
    // Signed out, so the reconnection raised further down sends no "room/active" request and only
    // the user data can cause a rejoin.
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, PlayerPrefsConstants::FALSE);
    mainMenu_->OnUserProfileData.Invoke(UserData(12));
    ASSERT_EQ(Emitted("sockets/room/rejoin"), 1u);
    mainMenu_->OnUserProfileData.Invoke(UserData(12));
    EXPECT_EQ(Emitted("sockets/room/rejoin"), 1u) << "the answer may still come";

    // One second past the time the controller waits for a room state, counted in engine frames.
    Seconds(MatchStartController::RoomStateWaitSeconds + 1);
    mainMenu_->OnUserProfileData.Invoke(UserData(12));
    EXPECT_EQ(Emitted("sockets/room/rejoin"), 2u) << "no answer came: the next user data asks again";

    // A request sent before a reconnection is answered on no connection.
    socketManager_->OnRejoinRoomCheck.Invoke();
    // Hardly any time has passed since the second request, so the wait alone would hold this one
    // back. The third request shows that the reconnection ended that wait.
    mainMenu_->OnUserProfileData.Invoke(UserData(12));
    EXPECT_EQ(Emitted("sockets/room/rejoin"), 3u);

    socket_.Push(
        SocketResponseGameEventType::RoomStateResponse,
        {{"room_id", 12}, {"is_game_started", true}, {"active_player_list", nlohmann::json::array()}});
    Frames(3);
    EXPECT_EQ(countdownsOpened_, 1);
}

// No user data named a running room, so no rejoin is pending and the answer has nothing to
// complete.
TEST_F(MatchStartTest, RoomStateOutsideARejoinStartsNothing) {
    socket_.Push(SocketResponseGameEventType::RoomStateResponse,
                 {{"room_id", 5}, {"active_player_list", nlohmann::json::array()}});
    Seconds(1);
    EXPECT_EQ(countdownsOpened_, 0);
    EXPECT_TRUE(switches_.empty());
}

TEST_F(MatchStartTest, ReconnectionChecksTheRoomOnlyWhileSignedIn) {
    struct Case {
        const char* loggedIn;
        const char* answer;
        std::size_t requests;
        bool loadsGameplay;
    };
    // The request numbers are totals, since the server keeps its log across the cases: none while
    // signed out, one after the answer without a room, two after room 4. The running room comes
    // last because switches_ is not cleared and would stay filled.
    const Case cases[] = {
        {"False", nullptr, 0, false},
        {"True", R"({"responseCode":100001,"data":{"room_id":0}})", 1, false},
        {"True", R"({"responseCode":100001,"data":{"room_id":4}})", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loggedIn) + " " + (c.answer ? c.answer : ""));
        Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, c.loggedIn);
        if (c.answer) server_.Script({200, c.answer});
        socketManager_->OnRejoinRoomCheck.Invoke();
        // With a count of 0 the first wait ends at once, but the pause after it still gives an
        // unwanted request time to arrive.
        PumpUntilRequests(c.requests);
        EXPECT_EQ(RequestsTo("room/active"), c.requests);
        EXPECT_EQ(!switches_.empty(), c.loadsGameplay);
        EXPECT_EQ(match_.isRoomRejoin, c.loadsGameplay);
    }
    // Only the answer with room 0 reports it: the signed-out case never asks, and room 4 is
    // running.
    EXPECT_EQ(roomNotActive_, 1);
}

}  // namespace
}  // namespace Zorvik::Lobby
