/*
 * Drives the two REST handlers of a match through HTTP round trips on loopback and checks both the
 * answer given to the caller and the text of the request. A test scripts the replies, makes a
 * request with the callbacks of an Answers collector, and runs engine frames in WaitFor until the
 * answers are in. Login readiness is part of the path: a room-active request made without login
 * data waits for the session's ready event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LoginData.h"
#include "gameplay/protocol/MatchRestHandlers.h"
#include "gameplay/protocol/MatchSocketFixture.h"

namespace Zorvik::GamePlay {
namespace {

using Testing::MatchToken;

// Collects what a request reports. The callbacks it hands out hold its address, so it must stay in
// place and outlive any request still under way.
template <class Record>
struct Answers {
    std::vector<Record> successes;
    std::vector<Record> failures;
    std::size_t Count() const { return successes.size() + failures.size(); }
    auto Success() {
        return [this](const Record& record) { successes.push_back(record); };
    }
    auto Failure() {
        return [this](const Record& record) { failures.push_back(record); };
    }
};

class MatchRestTest : public Testing::MatchSocketFixture {
protected:
    // count is the total since the collector was made, not the number of new answers, so a second
    // request waits for 2. The three extra frames give a duplicate answer the chance to arrive and
    // break the equality.
    template <class Record>
    void WaitFor(const Answers<Record>& answers, std::size_t count) {
        ASSERT_TRUE(RunUntil([&] { return answers.Count() >= count; })) << "no answer";
        RunFrames(3);
        EXPECT_EQ(answers.Count(), count) << "one answer per request";
    }

    static std::string Body(const std::string& request) {
        return request.substr(request.find("\r\n\r\n") + 4);
    }
    static std::string RequestLine(const std::string& request) {
        return request.substr(0, request.find("\r\n"));
    }
};

TEST_F(MatchRestTest, RoomActiveAsksWithTheTokenAndTellsWhetherARejoinIsPossible) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"responseCode":100001,"data":{"room_id":41,"game_start_remaining_time":0,)"
         R"("gameplay_remaining_time":5000000000}})",
         true},
        {R"({"responseCode":100001,"data":{"room_id":0,"game_start_remaining_time":0,"gameplay_remaining_time":0}})",
         false},
    };
    for (const auto& [reply, possible] : cases) httpServer_.Script({200, reply});
    RoomActiveEventHandler handler(rest_, match_);
    Answers<RejoinData> answers;
    handler.RequestRoomActive(answers.Success(), answers.Failure());
    WaitFor(answers, 1);
    handler.RequestRoomActive(answers.Success(), answers.Failure());
    WaitFor(answers, 2);

    ASSERT_EQ(answers.successes.size(), 2u);
    EXPECT_TRUE(answers.successes[0].IsRejoinPossible());
    EXPECT_EQ(answers.successes[0].gameplay_remaining_time, 5000000000LL);
    EXPECT_EQ(answers.successes[0].ToString(), "room_id: 41, rejoin_possible: True");
    EXPECT_FALSE(answers.successes[1].IsRejoinPossible());
    EXPECT_EQ(answers.successes[1].ToString(), "room_id: 0, rejoin_possible: False");

    const std::string request = httpServer_.Requests().at(0);
    EXPECT_EQ(RequestLine(request), "GET /api/room/active? HTTP/1.1");
    // rfind with position 0 matches at the start or not at all, which makes this a prefix test.
    // The token travels in the body even though the method is GET, leaving nothing after the
    // question mark.
    EXPECT_EQ(Body(request).rfind(std::string("access_token=") + MatchToken + "&", 0), 0u) << Body(request);
}

TEST_F(MatchRestTest, RoomActiveAskedBeforeTheLoginIsSentOnceTheLoginIsReady) {
    // Holds on to the login record so the session can lose it now and get the same one back later.
    auto login = session_.loginData;
    session_.loginData.reset();
    httpServer_.SetDefaultReply({200, R"({"responseCode":100001,"data":{"room_id":41}})"});
    RoomActiveEventHandler handler(rest_, match_);
    Answers<RejoinData> answers;
    handler.RequestRoomActive(answers.Success(), answers.Failure());
    handler.RequestRoomActive(answers.Success(), answers.Failure());
    RunFrames(10);
    EXPECT_EQ(httpServer_.RequestCount(), 0u);
    EXPECT_TRUE(handler.IsWaitingForLogin());

    session_.loginData = login;
    session_.OnReady.Invoke();
    session_.OnReady.Invoke();
    // Two requests and two ready events end in one answer: the second request joins the one
    // already waiting.
    WaitFor(answers, 1);
    EXPECT_EQ(httpServer_.RequestCount(), 1u)
        << "sent once, however often it was asked or the login was ready";
    EXPECT_FALSE(handler.IsWaitingForLogin());
}

TEST_F(MatchRestTest, AHandlerGoneBeforeTheLoginSendsNothing) {
    session_.loginData.reset();
    {
        // The handler dies while its request still waits, so its hold on the ready event must end
        // with it; otherwise the event below would call into a destroyed object.
        RoomActiveEventHandler handler(rest_, match_);
        handler.RequestRoomActive(nullptr, nullptr);
    }
    session_.loginData = std::make_shared<Core::LoginData>("u1", MatchToken);
    session_.OnReady.Invoke();
    RunFrames(10);
    EXPECT_EQ(httpServer_.RequestCount(), 0u);
}

TEST_F(MatchRestTest, RoomUserTurnNamesThePlayersStillToMoveOrFails) {
    httpServer_.Script({200, R"({"responseCode":100001,"data":{"remaining_turn_users":["Asha","Ravi"]}})"});
    httpServer_.Script({200, R"({"responseCode":100001,"data":{"remaining_turn_users":"Asha"}})"});
    httpServer_.Script({500, "oops"});
    RoomUserTurnEventHandler handler(rest_, match_);
    Answers<RoomUserTurnEventData> answers;
    // Requests go one at a time, so reply n of the script belongs to request n: the list, then
    // text in place of the list, then a 500.
    for (std::size_t sent = 1; sent <= 3; ++sent) {
        handler.RequestRoomUserTurn(answers.Success(), answers.Failure());
        WaitFor(answers, sent);
    }
    ASSERT_EQ(answers.successes.size(), 1u);
    EXPECT_EQ(answers.successes[0].remaining_turn_users, (std::vector<std::string>{"Asha", "Ravi"}));
    ASSERT_EQ(answers.failures.size(), 2u) << "a list of another shape is a failure, not an empty list";
    EXPECT_TRUE(answers.failures[0].isError);

    const std::string request = httpServer_.Requests().at(0);
    EXPECT_EQ(RequestLine(request), "GET /api/room/user/turn? HTTP/1.1");
    EXPECT_EQ(Body(request).rfind(std::string("user_id=u1&access_token=") + MatchToken + "&", 0), 0u)
        << Body(request);
}

}  // namespace
}  // namespace Zorvik::GamePlay
