/*
 * Follows a scripted history answer through the request handler into row labels, checks that a
 * list of the wrong type ends in the failure callback, and checks how a won amount is written.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lobby/JoinTestFixture.h"
#include "lobby/history/GameHistory.h"

namespace Zorvik::Lobby {
namespace {

class HistoryTest : public Testing::LobbyTest {};

TEST_F(HistoryTest, ScriptedAnswerBecomesRowsInAnswerOrder) {
    server_.Script({200, R"({"responseCode":100001,"data":{"user_id":"u1","game_list":[)"
                         R"({"game_id":31,"rank":1,"amount_won":45.5},)"
                         R"({"game_id":30,"rank":3,"amount_won":0},)"
                         R"({"game_id":29,"rank":2,"amount_won":12.25}]}})"});
    std::optional<GameHistoryData> answer;
    GameHistoryHandler handler(restManager_);
    handler.RequestGameHistory([&](const GameHistoryData& data) { answer = data; },
                               [&](const GameHistoryData& data) { ADD_FAILURE() << data.infoMessage; });
    PumpUntil([&] { return answer.has_value(); });
    ASSERT_TRUE(answer);
    // rfind with position 0 matches only at the very start, so a result of 0 means the request
    // begins with GET.
    EXPECT_EQ(RequestTo("user/game/history").rfind("GET", 0), 0u);
    EXPECT_EQ(answer->user_id, "u1");

    // The rows need a parent object, so an otherwise empty scene is made to hold them.
    Engine::Scene* scene = LoadScene("Profile", [](Engine::Scene&) {});
    Engine::GameObject* list = scene->CreateRoot("History");
    std::vector<std::vector<std::string>> rows;
    for (const auto& game : answer->game_list) {
        HistoryItem* row = BuildHistoryItem(list);
        row->SetData(game);
        rows.push_back({row->gameId->Text(), row->rank->Text(), row->amountWon->Text()});
    }
    const std::vector<std::vector<std::string>> expected{
        {"31", "#1", "<sprite=0>  45.5"}, {"30", "#3", "<sprite=0>  0"}, {"29", "#2", "<sprite=0>  12.25"}};
    EXPECT_EQ(rows, expected);
}

TEST_F(HistoryTest, AnswerThatIsNoListFails) {
    // Status and response code are those of a success; only game_list has the wrong type, so the
    // failure has to come from decoding.
    server_.Script({200, R"({"responseCode":100001,"data":{"user_id":"u1","game_list":"none"}})"});
    bool failed = false;
    GameHistoryHandler handler(restManager_);
    handler.RequestGameHistory([](const GameHistoryData&) { ADD_FAILURE() << "decoded a broken list"; },
                               [&](const GameHistoryData& data) { failed = data.isError; });
    PumpUntil([&] { return failed; });
    EXPECT_TRUE(failed);
}

TEST(HistoryItemTest, AmountReadsBackAsTheSameFloat) {
    // The text is the shortest that reads back as the same float, without an exponent: 0.1f gives
    // "0.1", and 2e7f gives "20000000", not "2e+07".
    const std::pair<float, const char*> cases[] = {
        {0.f, "0"}, {10.f, "10"}, {0.1f, "0.1"}, {1234.5f, "1234.5"}, {99.99f, "99.99"}, {2e7f, "20000000"}};
    for (const auto& [amount, text] : cases) EXPECT_EQ(HistoryItem::AmountText(amount), text) << amount;
}

}  // namespace
}  // namespace Zorvik::Lobby
