/*
 * Exercises a match's traffic in both directions over a scripted loopback socket. Outgoing, a
 * dispatcher turns calls into request texts that are compared with what the server received.
 * Incoming, pushes pass through a listener set, which decodes them, updates the shared MatchState
 * and calls its slots; Heard records those calls. A dice or turn push reaches its slot while
 * isGameplaySetupComplete is set, and a game start, room state or match result clears that flag,
 * so tests set it again before going on. Chats travel by the PublisherEvent hub, and a held result
 * by GameSceneManager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "gameplay/controller/GameSceneManager.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/protocol/GamePlaySocketEventDispatcherManager.h"
#include "gameplay/protocol/GamePlaySocketEventsListenerManager.h"
#include "gameplay/protocol/MatchSocketFixture.h"

namespace Zorvik::GamePlay {
namespace {

using nlohmann::json;
using Testing::MatchPushText;
using Testing::MatchToken;
using Testing::RegisteredTournament;
using Testing::RegisterIn;

// Everything one listener set passed to its slots.
struct Heard {
    // The slots hold this object's address and are not removed, so it must stay in place for as
    // long as the listener set can still deliver.
    explicit Heard(GamePlaySocketEventsListenerManager& listeners) {
        listeners.GameStartTriggered.Add([this](const auto& data) { gameStarts.push_back(data); });
        listeners.DiceThrowTriggered.Add([this](const auto& data) { dice.push_back(data); });
        listeners.TurnUpdatedTriggered.Add([this](const auto& data) { turns.push_back(data); });
        listeners.MatchCompleteTriggered.Add([this](const auto& data) { results.push_back(data); });
        listeners.UserLeftRoomTriggered.Add([this](const auto& data) { left.push_back(data); });
        listeners.RoomStateUpdated.Add([this](const auto& data) { roomStates.push_back(data); });
        listeners.InvalidRoomReceived.Add([this] { ++invalidRooms; });
    }

    // Chats are not counted, since they come through the hub; a test that needs them adds its own
    // count.
    std::size_t Total() const {
        return gameStarts.size() + dice.size() + turns.size() + results.size() + left.size() +
               roomStates.size() + static_cast<std::size_t>(invalidRooms);
    }

    std::vector<GameStartEventData> gameStarts;
    std::vector<DiceThrowResEventData> dice;
    std::vector<TurnUpdateEventData> turns;
    std::vector<MatchCompleteData> results;
    std::vector<UserRoomLeftEventData> left;
    std::vector<RoomStateResEventData> roomStates;
    int invalidRooms = 0;
};

json DiceData(const std::string& userId = "u2", int value = 6) {
    return {{"room_id", 41},
            {"user_id", userId},
            {"dice_value", value},
            {"can_move_token", true},
            {"six_roll_skip_turn", false}};
}

// u2 moves a token from 3 to 9 and attacks a token of u1 there. Pawn ids count from 1: pawn 2 is
// the second of u2's positions, {0, 9, 0, 0}. A pawnId of 0 stands for a turn that moved nothing.
// The positions stay the same whatever pawnId is passed.
json TurnData(bool last = false, int pawnId = 2) {
    return {{"room_id", 41},
            {"user_id", "u2"},
            {"pawn_id", pawnId},
            {"points", 17.0},
            {"pawn_from", 3},
            {"pawn_to", 9},
            {"attack_data",
             json::array({{{"pawn_id", 1}, {"pawn_position", 9}, {"points", 17.0}, {"user_id", "u1"}}})},
            {"pawn_data", json::array({{{"pawn_positions", {1, 0, 0, 0}}, {"user_id", "u1"}},
                                       {{"pawn_positions", {0, 9, 0, 0}}, {"user_id", "u2"}}})},
            {"player_turn", "u1"},
            {"event_time", 1766450000.25},
            {"turn_time", 15.0},
            {"last_turn_update", last},
            {"turn_skip_count", 0},
            {"is_skip_turn", false}};
}

// home_position seats two users while the player list holds one; the record decodes without the
// two having to agree.
json GameStartData() {
    return {{"tournament_id", 7},
            {"tournament_type", 2},
            {"prize_pool", 90.5},
            {"room_id", 41},
            {"player_turn", "u2"},
            {"home_position", {{"u1", 1}, {"u2", 3}}},
            {"max_turn_skip_count", 3},
            {"turn_time", 15},
            {"remaining_time", 0},
            {"event_time", 1766450000},
            {"game_start_time", 1766450005},
            {"max_gameplay_time", 300},
            {"active_player_list", json::array({{{"room_player_id", 1},
                                                 {"user_id", "u1"},
                                                 {"username", "Asha"},
                                                 {"profile_picture", ""},
                                                 {"player_position", 1},
                                                 {"pawn_color", "blue"},
                                                 {"pawn_positions", {0, 0, 0, 0}},
                                                 {"total_match_played", 4},
                                                 {"game_win_count", 1},
                                                 {"game_lose_count", 3},
                                                 {"points", 0}}})}};
}

json ResultData() {
    return {{"room_id", 41},
            {"tournament_id", 7},
            {"tournament_type", 2},
            {"active_player_list", json::array({{{"user_id", "u1"},
                                                 {"username", "Asha"},
                                                 {"profile_picture", ""},
                                                 {"points", 88},
                                                 {"kill_count", 2},
                                                 {"rank", 1},
                                                 {"amount_won", 90.5}}})},
            {"is_game_completed", true}};
}

json ChatData(int id = 3) {
    return {{"user_id", "u2"}, {"room_id", 41}, {"type", 2}, {"predefined_chat_id", id}};
}

class MatchSocketTest : public Testing::MatchSocketFixture {
protected:
    // The hub a match scene's builder makes, here on the persistent scene.
    PublisherEvent& Hub() {
        // Made on first use, because some tests run their listeners without a hub. On the
        // persistent scene it is not tied to the Gameplay scene that some tests load.
        if (!hub_)
            hub_ =
                engine_.Scenes().PersistentScene().CreateRoot("MatchEvents")->AddComponent<PublisherEvent>();
        return *hub_;
    }

private:
    PublisherEvent* hub_ = nullptr;
};

// The comparison is on the raw text, so the order of the members counts, and it differs between
// requests: a roll starts with action, a move with method.
TEST_F(MatchSocketTest, EachRequestGoesOutWithItsMembersInOrder) {
    const std::string headers = std::string(R"("headers":{"access_token":")") + MatchToken + R"("})";
    struct Case {
        const char* what;
        std::function<void(GamePlaySocketEventDispatcherManager&)> send;
        std::string expected;
    };
    // A plain roll drops its value: the 5 does not appear and there is no body, while a magic roll
    // sends its 6. A move sends the pawn but not where it starts and ends, and a pass is a move of
    // pawn 0.
    const Case cases[] = {
        {"plain roll", [](auto& emit) { emit.SendMagicDiceThrowRequest(false, 5); },
         R"({"action":"sockets/dice/throw","method":"POST",)" + headers + "}"},
        {"magic roll", [](auto& emit) { emit.SendMagicDiceThrowRequest(true, 6); },
         R"({"action":"sockets/dice/throw","method":"POST",)" + headers +
             R"(,"body":{"debug_dice_roll":6}})"},
        {"move", [](auto& emit) { emit.MoveToken(3, 12, 17); },
         R"({"method":"POST","action":"sockets/token/move",)" + headers + R"(,"body":{"pawn_id":3}})"},
        {"pass", [](auto& emit) { emit.MoveToken(0, 0, 0); },
         R"({"method":"POST","action":"sockets/token/move",)" + headers + R"(,"body":{"pawn_id":0}})"},
        {"leave", [this](auto& emit) { emit.LeaveRoom(match_); },
         R"({"action":"sockets/room/leave","method":"POST",)" + headers + "}"},
        {"rejoin", [](auto& emit) { emit.SendRoomRejoinRequest(); },
         R"({"action":"sockets/room/rejoin","method":"POST",)" + headers + "}"},
        {"chat", [](auto& emit) { emit.SendRoomChatRequest(2, 4); },
         R"({"action":"sockets/send/room/chat","method":"POST",)" + headers +
             R"(,"body":{"type":2,"predefined_chat_id":4}})"},
    };
    GamePlaySocketEventDispatcherManager emit(match_);
    for (const Case& c : cases) c.send(emit);
    // The server has not seen the requests when the calls return; frames have to run until it
    // holds as many messages as there are cases.
    ASSERT_TRUE(RunUntil([&] { return socketServer_.Messages().size() >= std::size(cases); }));
    const std::vector<std::string> sent = socketServer_.Messages();
    // Message i is matched to case i, so this also checks that requests leave in the order they
    // were made.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(sent.at(i), cases[i].expected) << cases[i].what;
}

TEST_F(MatchSocketTest, TheMoveKeepsItsPositionsAndTheLeaveForgetsTheTournament) {
    GamePlaySocketEventDispatcherManager emit(match_);
    // The two positions are not part of the request text, so the dispatcher keeps them itself, to
    // be read through TokenMovement.
    emit.MoveToken(2, 14, 20);
    EXPECT_EQ(emit.TokenMovement().PawnId(), 2);
    EXPECT_EQ(emit.TokenMovement().From(), 14);
    EXPECT_EQ(emit.TokenMovement().To(), 20);

    match_.hasJoinedTournament = true;
    emit.LeaveRoom(match_);
    EXPECT_FALSE(match_.hasJoinedTournament);
}

TEST_F(MatchSocketTest, AnEmitWhileTheSocketIsClosedIsQueuedAndSentOnReopen) {
    socketServer_.CloseAll(1000);
    // The client must have noticed the close before the request is made; while it still takes the
    // socket for open, the request would not be queued.
    ASSERT_TRUE(RunUntil([this] { return !socket_->IsConnected(); }));
    GamePlaySocketEventDispatcherManager emit(match_);
    emit.SendRoomRejoinRequest();
    EXPECT_EQ(socket_->QueuedCount(), 1u);
    // The test does not ask for a new connection: the client reconnects by itself while the frames
    // run, and then sends what it had queued.
    ASSERT_TRUE(RunUntil([this] { return socketServer_.Messages().size() == 1; }))
        << "sent after reconnecting";
    EXPECT_EQ(json::parse(socketServer_.Messages()[0])["action"], "sockets/room/rejoin");
}

// The cases share one match and their order matters. The game start comes first because its check
// marks the board as ready, which the dice and turn pushes need; the room state clears that mark
// again, so it comes after them.
TEST_F(MatchSocketTest, EachPushReachesItsSlotAndIsStoredInTheSession) {
    GamePlaySocketEventsListenerManager listeners(match_, &Hub());
    Heard heard(listeners);
    std::vector<RoomChatData> chats;
    const auto chatToken = Hub().OnRoomChat.Add([&](const auto& chat) { chats.push_back(chat); });
    int playerLeft = 0;
    const auto leftToken = listeners.OnPlayerLeft.Add([&] { ++playerLeft; });

    struct Case {
        const char* what;
        int eventType;
        json data;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"game start", 2, GameStartData(),
         [&] {
             ASSERT_EQ(heard.gameStarts.size(), 1u);
             EXPECT_EQ(heard.gameStarts[0].home_position.at("u2"), 3);
             EXPECT_EQ(heard.gameStarts[0].active_player_list.at(0).username, "Asha");
             ASSERT_TRUE(match_.gameStartData);
             EXPECT_EQ(match_.gameStartData->room_id, 41);
             EXPECT_TRUE(match_.isGameStartEventReceived);
             EXPECT_FALSE(match_.roomLeftData) << "a new match forgets who left the last one";
             EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(Core::PlayerPrefsConstants::IS_FIRST_GAME), 0);
             match_.isGameplaySetupComplete = true;  // as the controller does once its board is built
         }},
        {"dice", 3, DiceData(),
         [&] {
             ASSERT_EQ(heard.dice.size(), 1u);
             EXPECT_EQ(heard.dice[0].dice_value, 6);
             EXPECT_EQ(heard.dice[0].user_id, "u2");
         }},
        {"turn update", 4, TurnData(),
         [&] {
             ASSERT_EQ(heard.turns.size(), 1u);
             const TurnUpdateEventData& turn = heard.turns[0];
             EXPECT_EQ(turn.attack_data.at(0).user_id, "u1");
             ASSERT_NE(turn.PawnPositionsOf("u2"), nullptr);
             EXPECT_EQ(*turn.PawnPositionsOf("u2"), (std::vector<std::int32_t>{0, 9, 0, 0}));
             EXPECT_EQ(turn.PawnPositionsOf("u3"), nullptr);
             EXPECT_EQ(turn.pawn_to, 9);
         }},
        {"chat", 19, ChatData(),
         [&] {
             ASSERT_EQ(chats.size(), 1u);
             EXPECT_EQ(chats[0].predefined_chat_id, 3);
         }},
        {"player left",
         6,
         {{"user_id", "u3"}, {"room_id", 41}, {"points", 12}},
         [&] {
             ASSERT_EQ(heard.left.size(), 1u);
             EXPECT_EQ(playerLeft, 1);
             ASSERT_TRUE(match_.roomLeftData);
             EXPECT_EQ(match_.roomLeftData->user_id, "u3");
             EXPECT_FALSE(match_.hasJoinedTournament);
         }},
        {"room state",
         9,
         {{"room_id", 42}, {"player_turn", "u1"}},
         [&] {
             ASSERT_EQ(heard.roomStates.size(), 1u);
             EXPECT_EQ(heard.roomStates[0].room_id, 42);
         }},
        {"invalid room", 7, {{"room_id", 42}}, [&] { EXPECT_EQ(heard.invalidRooms, 1); }},
        {"match complete", 5, ResultData(),
         [&] {
             ASSERT_EQ(heard.results.size(), 1u);
             EXPECT_FLOAT_EQ(heard.results[0].active_player_list.at(0).amount_won, 90.5f);
             ASSERT_TRUE(match_.matchCompleteData);
             EXPECT_FALSE(match_.hasJoinedTournament);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for every case, so that finding it false after a departure or a result is the
        // doing of that push and not of an earlier one.
        match_.hasJoinedTournament = true;
        // OnPlayerLeft is kept out of the sum: a player-left push fires it in addition to
        // UserLeftRoomTriggered, and counting both would give 2.
        const std::size_t before = heard.Total() + chats.size();
        Deliver(c.eventType, c.data);
        EXPECT_EQ(heard.Total() + chats.size(), before + 1) << "exactly one slot heard it";
        c.check();
    }
    // The hub outlives this test's locals and its slot refers to chats, so the slot has to go
    // before chats does.
    Hub().OnRoomChat.Remove(chatToken);
    listeners.OnPlayerLeft.Remove(leftToken);
}

TEST_F(MatchSocketTest, ResultsWaitForTheCurrentBoard) {
    GamePlaySocketEventsListenerManager listeners(match_);
    Heard heard(listeners);
    // The counts are running totals. Hearing 1 and 1 after the second delivery therefore shows
    // that the first pair was dropped, not kept until the board was ready.
    const auto expectHeard = [&](std::size_t dice, std::size_t turns, const char* when) {
        EXPECT_EQ(heard.dice.size(), dice) << when;
        EXPECT_EQ(heard.turns.size(), turns) << when;
    };

    Deliver({MatchPushText(3, DiceData()), MatchPushText(4, TurnData())});
    expectHeard(0, 0, "before any board");

    match_.isGameplaySetupComplete = true;
    Deliver({MatchPushText(3, DiceData()), MatchPushText(4, TurnData())});
    expectHeard(1, 1, "with the board set up");

    const std::pair<const char*, std::function<void()>> resets[] = {
        {"after the match completed", [&] { Deliver(5, ResultData()); }},
        // The match that completed ended the registration: the next start follows a new join.
        {"after a new game start",
         [&] {
             RegisterIn(match_, RegisteredTournament);
             Deliver(2, GameStartData());
         }},
        {"after a room state",
         [&] {
             Deliver(9, {{"room_id", 41}});
         }},
    };
    for (const auto& [when, reset] : resets) {
        // The flag is raised before the reset, so the silence afterwards comes from that push
        // lowering it again. The dice count serves for both expectations, because dice and turns
        // stand at 1 each by now.
        match_.isGameplaySetupComplete = true;
        const std::size_t dice = heard.dice.size();
        reset();
        Deliver({MatchPushText(3, DiceData()), MatchPushText(4, TurnData())});
        expectHeard(dice, dice, when);
    }
}

TEST_F(MatchSocketTest, ASceneUnloadEndsTheBoardAndTheListening) {
    engine_.Scenes().RegisterScene("Gameplay", [](Engine::Scene&) {});
    engine_.Scenes().LoadScene("Gameplay");
    // Made while the Gameplay scene is loaded, since it is the unloading of that scene that has to
    // end the listening.
    GamePlaySocketEventsListenerManager listeners(match_);
    Heard heard(listeners);
    match_.isGameplaySetupComplete = true;
    engine_.Scenes().UnloadSceneAsync("Gameplay");
    RunFrames(5);
    EXPECT_FALSE(match_.isGameplaySetupComplete);
    // Without a board the dice push would be ignored anyway, so the flag goes back up to show that
    // the listening itself has ended. The invalid-room push does not depend on the board and gives
    // a second proof. Deliver still returns because its marker is registered apart from these
    // listeners.
    match_.isGameplaySetupComplete = true;
    Deliver({MatchPushText(3, DiceData()), MatchPushText(7, json::object())});
    EXPECT_EQ(heard.Total(), 0u);
}

TEST_F(MatchSocketTest, ABoardSetUpBySomeInstanceSurvivesTheOthersHearingTheSamePush) {
    // The controller's set comes first here; a page's set made later hears the same room state after it.
    GamePlaySocketEventsListenerManager controller(match_, &Hub());
    GamePlaySocketEventsListenerManager page(match_, &Hub());
    Heard pageHeard(page);
    // Plays a controller that has its board ready as soon as it hears the room state. The page's
    // set handles the same push afterwards; if it lowered the flag a second time, the finished
    // board would stop getting dice.
    controller.RoomStateUpdated.Add([this](const auto&) { match_.isGameplaySetupComplete = true; });
    std::vector<RoomChatData> chats;
    const auto chatToken = Hub().OnRoomChat.Add([&](const auto& chat) { chats.push_back(chat); });

    Deliver(9, {{"room_id", 41}});
    EXPECT_TRUE(match_.isGameplaySetupComplete);
    Deliver({MatchPushText(3, DiceData()), MatchPushText(19, ChatData(5))});
    EXPECT_EQ(pageHeard.dice.size(), 1u);
    ASSERT_EQ(chats.size(), 1u) << "one chat bubble per message, whatever the number of listener sets";
    Hub().OnRoomChat.Remove(chatToken);
}

TEST_F(MatchSocketTest, AMatchResultWaitsWhileTheLastMoveWalks) {
    engine_.Scenes().RegisterScene("Gameplay", [this](Engine::Scene& scene) {
        scene.CreateRoot("GameSceneManager")->AddComponent<GameSceneManager>(match_);
    });
    engine_.Scenes().LoadScene("Gameplay");
    auto* scene = engine_.Scenes().FindObjectOfType<GameSceneManager>();
    ASSERT_NE(scene, nullptr);
    // With the scene manager passed in, a result can reach the test in two ways: through
    // heard.results when it passes directly, or through relayed when the scene manager releases it
    // later.
    GamePlaySocketEventsListenerManager listeners(match_, nullptr, scene);
    Heard heard(listeners);
    std::vector<MatchCompleteData> relayed;
    const auto relayToken =
        scene->OnMatchCompleteGameData.Add([&](const MatchCompleteData& data) { relayed.push_back(data); });

    // A last turn that moved nothing does not hold the result.
    match_.isGameplaySetupComplete = true;
    Deliver({MatchPushText(4, TurnData(true, 0)), MatchPushText(5, ResultData())});
    EXPECT_EQ(heard.results.size(), 1u);

    // The token is still walking when the result comes: held until it finishes.
    match_.matchCompleteData.reset();
    // The previous result lowered the flag, and without it the last turn below would be dropped
    // and nothing would hold the result.
    match_.isGameplaySetupComplete = true;
    Deliver({MatchPushText(4, TurnData(true, 2)), MatchPushText(5, ResultData())});
    EXPECT_EQ(heard.results.size(), 1u);
    EXPECT_TRUE(match_.matchCompleteData) << "held, not lost";
    EXPECT_TRUE(relayed.empty());
    // Called by the test in place of the walking token's end. The held result goes out through the
    // scene manager's event, and heard.results stays at 1.
    scene->CheckForMatchComplete();
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0].room_id, 41);

    // The token finished first: the result passes at once when it comes.
    match_.matchCompleteData.reset();
    match_.isGameplaySetupComplete = true;
    Deliver(4, TurnData(true, 2));
    // With no result in hand the call relays nothing, so relayed stays at 1, but it ends the wait:
    // the next result goes straight to the slot and heard.results rises from 1 to 2.
    scene->CheckForMatchComplete();
    EXPECT_EQ(relayed.size(), 1u);
    Deliver(5, ResultData());
    EXPECT_EQ(heard.results.size(), 2u);
    scene->OnMatchCompleteGameData.Remove(relayToken);
}

TEST_F(MatchSocketTest, APushOfAnotherShapeIsLoggedAndDroppedAndTheNextStillArrives) {
    GamePlaySocketEventsListenerManager listeners(match_);
    Heard heard(listeners);
    match_.isGameplaySetupComplete = true;
    json mistyped = DiceData();
    mistyped["dice_value"] = "six";
    // Wrapped in an array below, the name is of the wrong kind and its push is dropped; written
    // out in full, its 5000 characters would flood the log line.
    const std::string long_name(5000, 'x');
    json longText = DiceData();
    longText["user_id"] = json::array({long_name});
    // Three faulty pushes, the last of them without data, go ahead of a good one in a single
    // batch, so the good one shows that a failed decode does not stop the dispatch.
    Deliver({MatchPushText(3, mistyped), MatchPushText(3, longText),
             R"({"event_name":"x","socketData":{"eventType":3}})", MatchPushText(3, DiceData())});
    ASSERT_EQ(heard.dice.size(), 1u);
    EXPECT_EQ(heard.dice[0].dice_value, 6);
    // One line for each of the three faulty pushes; the good one adds none.
    EXPECT_EQ(LinesContaining("dropped"), 3);
    for (const std::string& line : logLines_) {
        if (line.find("dropped") != std::string::npos) {
            EXPECT_LT(line.size(), 300u) << "logged shortened";
        }
    }
}

}  // namespace
}  // namespace Zorvik::GamePlay
