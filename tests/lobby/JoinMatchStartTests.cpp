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
        pageToken = UI::Page::pageOpened.Add([this](const std::string& name) {
            if (name == "GameStartsInPanel") ++countdownsOpened;
        });
        notActiveToken = match.OnRoomNotActive.Add([this] { ++roomNotActive; });
        LoadScene("MainMenu", [this](Engine::Scene& menu) {
            // Never opened: the tests raise its reconnection themselves.
            Engine::GameObject* holder = menu.CreateRoot("WSSocketManager");
            holder->SetActive(false);
            socketManager = holder->AddComponent<Networking::WSSocketManager>();
            auto* switcher =
                menu.CreateRoot("SceneSwitcher")->AddComponent<Core::Testing::RecordingSceneSwitcher>();
            switcher->onLoadScene = [this](const std::string& name, Engine::LoadSceneMode) {
                switches.push_back(name);
            };
            controller = BuildJoinPages(menu, match, overlays, nullptr, joinEvents,
                                        Engine::Ref<Networking::WSSocketManager>(socketManager), restManager)
                             .matchStart;
            controller->sceneSwitcher = switcher;
            mainMenu = menu.CreateRoot("MainMenuManager")
                           ->AddComponent<MainMenuManager>(playerSettings, wallet, lobbyProgress, signIn,
                                                           match, session);
            mainMenu->overlays = overlays;
            controller->mainMenu = Engine::Ref<MainMenuManager>(mainMenu);
            GamePlay::BuildGameStartsInPanel(menu, match)->sceneSwitcher = switcher;
        });
    }
    ~MatchStartTest() override {
        UI::Page::pageOpened.Remove(pageToken);
        match.OnRoomNotActive.Remove(notActiveToken);
    }

    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60)); }
    std::size_t Emitted(const std::string& action) const {
        return static_cast<std::size_t>(std::count(socket.emitted.begin(), socket.emitted.end(), action));
    }
    static Networking::UserDataEventData UserData(int room) {
        Networking::UserDataEventData data;
        data.room_active.room_id = room;
        return data;
    }

    Testing::FakeSocket socket;
    Networking::WSSocketManager* socketManager = nullptr;
    MatchStartController* controller = nullptr;
    // Raises the user data answers.
    MainMenuManager* mainMenu = nullptr;
    std::vector<std::string> switches;
    int countdownsOpened = 0;
    int roomNotActive = 0;
    Engine::EventToken pageToken = 0;
    Engine::EventToken notActiveToken = 0;
};

TEST_F(MatchStartTest, GameStartHandsTheMatchOverThroughOneCountdown) {
    RegisterIn(match, 7);
    socket.Push(SocketResponseGameEventType::GameStart, GameStart(11, 3));
    Seconds(1);
    ASSERT_EQ(countdownsOpened, 1);
    ASSERT_NE(match.gameStartData, nullptr);
    EXPECT_EQ(match.gameStartData->room_id, 11);
    EXPECT_EQ(match.gameStartData->tournament_type, 2);
    EXPECT_TRUE(switches.empty()) << "the countdown runs first";

    // The same start again, and a reconnection that finds the room running, while counting down.
    socket.Push(SocketResponseGameEventType::GameStart, GameStart(11, 3));
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, PlayerPrefsConstants::TRUE);
    server.Script({200, R"({"responseCode":100001,"data":{"room_id":11}})"});
    socketManager->OnRejoinRoomCheck.Invoke();
    PumpUntilRequests(1);
    Seconds(4);
    EXPECT_EQ(countdownsOpened, 1);
    EXPECT_EQ(switches, (std::vector<std::string>{"Gameplay"})) << "one scene load";
    EXPECT_EQ(controller->StartedRoomId(), 11);
}

TEST_F(MatchStartTest, AGameStartForATournamentThePlayerIsNotRegisteredInKeepsTheLobby) {
    struct Case {
        const char* name;
        std::int64_t registeredIn;
        bool joined;
    };
    for (const Case c :
         {Case{"never registered", 0, false}, Case{"registered in another tournament", 8, true},
          Case{"the join was refused", 7, false}}) {
        if (c.registeredIn != 0) RegisterIn(match, c.registeredIn);
        match.hasJoinedTournament = c.joined;
        socket.Push(SocketResponseGameEventType::GameStart, GameStart(11, 3));
        Seconds(5);
        EXPECT_EQ(countdownsOpened, 0) << c.name;
        EXPECT_TRUE(switches.empty()) << c.name;
        EXPECT_EQ(controller->StartedRoomId(), 0) << c.name;
    }
    RegisterIn(match, 7);
    socket.Push(SocketResponseGameEventType::GameStart, GameStart(11, 3));
    Seconds(5);
    EXPECT_EQ(countdownsOpened, 1);
    EXPECT_EQ(switches, (std::vector<std::string>{"Gameplay"}));
}

TEST_F(MatchStartTest, RestartWithARunningRoomAsksForItsStateOnce) {
    struct Case {
        int room;
        std::size_t rejoinRequests;
        int notActive;
    };
    for (const Case c : {Case{0, 0, 2}, Case{12, 1, 0}}) {
        SCOPED_TRACE(c.room);
        socket.emitted.clear();
        roomNotActive = 0;
        // Every "user/master/data" answer reports the room.
        mainMenu->OnUserProfileData.Invoke(UserData(c.room));
        mainMenu->OnUserProfileData.Invoke(UserData(c.room));
        EXPECT_EQ(match.isRoomRejoin, c.room != 0);
        EXPECT_EQ(Emitted("sockets/room/rejoin"), c.rejoinRequests);
        EXPECT_EQ(roomNotActive, c.notActive);
    }
    nlohmann::json state = {{"room_id", 12},
                            {"tournament_id", 7},
                            {"tournament_type", 1},
                            {"is_game_started", true},
                            {"active_player_list", nlohmann::json::array()}};
    socket.Push(SocketResponseGameEventType::RoomStateResponse, state);
    Frames(3);
    ASSERT_NE(match.gameStartData, nullptr);
    EXPECT_EQ(match.gameStartData->room_id, 12);
    EXPECT_EQ(match.gameStartData->tournament_type, 1);
    EXPECT_EQ(countdownsOpened, 1);
    Seconds(2);
    EXPECT_EQ(switches, (std::vector<std::string>{"Gameplay"}));
}

TEST_F(MatchStartTest, ARejoinWhoseRoomStateNeverCameIsAskedAgain) {
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, PlayerPrefsConstants::FALSE);
    mainMenu->OnUserProfileData.Invoke(UserData(12));
    ASSERT_EQ(Emitted("sockets/room/rejoin"), 1u);
    mainMenu->OnUserProfileData.Invoke(UserData(12));
    EXPECT_EQ(Emitted("sockets/room/rejoin"), 1u) << "the answer may still come";

    Seconds(MatchStartController::RoomStateWaitSeconds + 1);
    mainMenu->OnUserProfileData.Invoke(UserData(12));
    EXPECT_EQ(Emitted("sockets/room/rejoin"), 2u) << "no answer came: the next user data asks again";

    // A request sent before a reconnection is answered on no connection.
    socketManager->OnRejoinRoomCheck.Invoke();
    mainMenu->OnUserProfileData.Invoke(UserData(12));
    EXPECT_EQ(Emitted("sockets/room/rejoin"), 3u);

    socket.Push(
        SocketResponseGameEventType::RoomStateResponse,
        {{"room_id", 12}, {"is_game_started", true}, {"active_player_list", nlohmann::json::array()}});
    Frames(3);
    EXPECT_EQ(countdownsOpened, 1);
}

TEST_F(MatchStartTest, RoomStateOutsideARejoinStartsNothing) {
    socket.Push(SocketResponseGameEventType::RoomStateResponse,
                {{"room_id", 5}, {"active_player_list", nlohmann::json::array()}});
    Seconds(1);
    EXPECT_EQ(countdownsOpened, 0);
    EXPECT_TRUE(switches.empty());
}

TEST_F(MatchStartTest, ReconnectionChecksTheRoomOnlyWhileSignedIn) {
    struct Case {
        const char* loggedIn;
        const char* answer;
        std::size_t requests;
        bool loadsGameplay;
    };
    const Case cases[] = {
        {"False", nullptr, 0, false},
        {"True", R"({"responseCode":100001,"data":{"room_id":0}})", 1, false},
        {"True", R"({"responseCode":100001,"data":{"room_id":4}})", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loggedIn) + " " + (c.answer ? c.answer : ""));
        Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, c.loggedIn);
        if (c.answer) server.Script({200, c.answer});
        socketManager->OnRejoinRoomCheck.Invoke();
        PumpUntilRequests(c.requests);
        EXPECT_EQ(RequestsTo("room/active"), c.requests);
        EXPECT_EQ(!switches.empty(), c.loadsGameplay);
        EXPECT_EQ(match.isRoomRejoin, c.loadsGameplay);
    }
    EXPECT_EQ(roomNotActive, 1);
}

}  // namespace
}  // namespace Zorvik::Lobby
