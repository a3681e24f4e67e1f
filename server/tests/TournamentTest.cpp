/*
 * Drives the tournament endpoints through a test core: listing, joining, cancelling, and what
 * happens when a registration window closes. The tests log guests in by device name, send requests
 * with their tokens, step time with Advance, and then compare the answers with the pushes on each
 * socket and with the wallet and its ledger. Order matters: a window's outcome shows only once the
 * clock has reached its end. Figures such as the fee of 5 or the window of 60 seconds come from
 * the tournaments the core sets up, so a change there shifts expectations here.
 */
#include <gtest/gtest.h>

#include "PushHub.h"
#include "support/Harness.h"

namespace Zorvik::Server::Testing {
namespace {

using namespace std::chrono_literals;

// Both filters travel as text holding a JSON array of numbers, and an empty array means no
// filtering. Pages count from 1.
Fields ListFields(const std::string& types, const std::string& bands, int page, int limit) {
    return {{"tournament_type_filter", types},
            {"entry_amount_filter", bands},
            {"page", std::to_string(page)},
            {"limit", std::to_string(limit)}};
}

// Keeps the order of the answer, so comparing with a literal list checks sorting and paging as
// well as membership.
std::vector<int> Ids(const nlohmann::json& list) {
    std::vector<int> ids;
    for (const auto& card : list["tournament_list"]) ids.push_back(card["tournament_id"].get<int>());
    return ids;
}

// Asks the server again on every call, so a balance read after a join or cancel is the current
// one.
nlohmann::json Wallet(CoreHarness& core, const std::string& token) {
    return core.Call("user/master/data", {}, token)["data"]["user_details"];
}

TEST(TournamentListTest, FiltersByTypeAndEntryBandAndPages) {
    CoreHarness core;
    const std::string token = core.GuestLogin("device-1");
    // The total counts the matches before paging, while ids is a single page of them. Types 1 and
    // 2 with bands 2 and 3 match tournaments 5 to 10, so a limit of 3 gives 5, 6, 7 on page 1 and
    // 8, 9, 10 on page 2. A page past the end is an empty list with the total unchanged, not an
    // error.
    const struct {
        const char* types;
        const char* bands;
        int page;
        int limit;
        int total;
        std::vector<int> ids;
    } cases[] = {
        {"[]", "[]", 1, 10, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"[]", "[]", 2, 10, 12, {11, 12}},
        {"[]", "[]", 3, 10, 12, {}},
        {"[2]", "[]", 1, 10, 6, {1, 3, 5, 7, 9, 11}},
        {"[1]", "[1]", 1, 10, 2, {2, 4}},
        {"[1,2]", "[2,3]", 1, 3, 6, {5, 6, 7}},
        {"[1,2]", "[2,3]", 2, 3, 6, {8, 9, 10}},
        {"[]", "[4]", 1, 10, 2, {11, 12}},
    };
    for (const auto& c : cases) {
        const nlohmann::json answer =
            core.Call("tournament/list", ListFields(c.types, c.bands, c.page, c.limit), token);
        ASSERT_EQ(answer["responseCode"], 100001);
        EXPECT_EQ(answer["data"]["total_count"], c.total) << c.types << c.bands << c.page;
        EXPECT_EQ(Ids(answer["data"]), c.ids) << c.types << c.bands << c.page;
    }
}

TEST(TournamentListTest, ACardCarriesItsPrizesAndItsRunningWindow) {
    CoreHarness core;
    const std::string token = core.GuestLogin("device-1");
    core.Advance(20s);
    // Type 1 in band 1 matches tournaments 2 and 4, so index 1 is tournament 4. Its window lasts
    // 120 seconds, and the 20 already gone leave 100.
    const nlohmann::json card =
        core.Call("tournament/list", ListFields("[1]", "[1]", 1, 10), token)["data"]["tournament_list"][1];
    EXPECT_EQ(card["tournament_id"], 4);
    EXPECT_EQ(card["tournament_type"], 1);
    EXPECT_EQ(card["entry_amount"], 10);
    EXPECT_EQ(card["prize_pool"], 36.0);
    // The shares add up to the pool, 18 + 12 + 6 = 36, and fourth place is listed with 0 rather
    // than left out.
    EXPECT_EQ(card["prize_distribution"],
              (nlohmann::json{{"_1", 18.0}, {"_2", 12.0}, {"_3", 6.0}, {"_4", 0.0}}));
    EXPECT_EQ(card["registration_duration"], 120);
    EXPECT_EQ(card["registration_remaining_time"], 100);
    EXPECT_EQ(card["registration_end_time"], core.clock.UnixSeconds() + 100);
    EXPECT_EQ(card["participant_count"], 0);
    EXPECT_EQ(card["has_joined"], 0);

    // 20 + 100 seconds lands exactly on the end of the window, where the answer has to be the full
    // 120 of the next one and not 0.
    core.Advance(100s);
    const nlohmann::json next =
        core.Call("tournament/list", ListFields("[1]", "[1]", 1, 10), token)["data"]["tournament_list"][1];
    EXPECT_EQ(next["registration_remaining_time"], 120) << "a new window starts when one ends";
}

// Two guests with open sockets let a test tell what goes to the acting player from what goes to
// everybody. Members are initialised in the order they are declared, so the core has to come first
// and each token before the user id or socket made from it.
class TournamentJoinTest : public ::testing::Test {
protected:
    CoreHarness core_;
    std::string token_ = core_.GuestLogin("device-1");
    std::string userId_ = core_.UserId(token_);
    // OpenSocket yields an empty result when it refuses a token, so the dereference relies on the
    // login above having worked.
    ConnectionId socket_ = *core_.OpenSocket(token_);
    std::string otherToken_ = core_.GuestLogin("device-2");
    ConnectionId otherSocket_ = *core_.OpenSocket(otherToken_);
};

TEST_F(TournamentJoinTest, JoiningTakesTheFeeAndEveryoneSeesTheCount) {
    const nlohmann::json joined = core_.Call("tournament/join", {{"tournament_id", "1"}}, token_);
    ASSERT_EQ(joined["responseCode"], 100001);
    EXPECT_EQ(Wallet(core_, token_)["cash_bonus"], 95.0);

    // The new balance, 100 of bonus less the fee of 5, goes to the payer alone, while the player
    // count goes to both sockets, the payer's own included.
    const auto wallet = core_.out.PushesOfType(socket_, PushEvent::WalletBalanceUpdated);
    ASSERT_EQ(wallet.size(), 1u);
    EXPECT_EQ(wallet[0]["socketData"]["data"],
              (nlohmann::json{
                  {"user_id", userId_}, {"amount_added", 0}, {"cash_bonus", 95}, {"total_winnings", 0}}));
    EXPECT_TRUE(core_.out.PushesOfType(otherSocket_, PushEvent::WalletBalanceUpdated).empty());
    for (const ConnectionId id : {socket_, otherSocket_}) {
        const auto counts = core_.out.PushesOfType(id, PushEvent::TournamentDataUpdate);
        ASSERT_EQ(counts.size(), 1u);
        EXPECT_EQ(counts[0]["socketData"]["data"],
                  (nlohmann::json{{"tournament_id", 1}, {"joined_player_count", 1}}));
    }

    const nlohmann::json list =
        core_.Call("tournament/list", ListFields("[2]", "[1]", 1, 10), token_)["data"];
    EXPECT_EQ(list["joined_tournament_id"], 1);
    EXPECT_EQ(list["tournament_list"][0]["has_joined"], 1);
    EXPECT_EQ(list["tournament_list"][0]["participant_count"], 1);
    EXPECT_EQ(core_.Call("tournament/list", ListFields("[2]", "[1]", 1, 10),
                         otherToken_)["data"]["joined_tournament_id"],
              0);

    // A player holds one registration at a time. The refused second join must not touch the
    // ledger, which keeps two entries: the one a new guest starts with and the fee.
    EXPECT_EQ(core_.Call("tournament/join", {{"tournament_id", "3"}}, token_)["responseCode"], 409);
    const auto ledger = core_.server.State().wallet.LedgerOf(userId_);
    ASSERT_EQ(ledger.size(), 2u);
    EXPECT_EQ(ledger[1].kind, "entry_fee");
    EXPECT_DOUBLE_EQ(ledger[1].delta.bonus, -5);
}

TEST_F(TournamentJoinTest, AShortBalanceIsRefusedWith1017AndChangesNothing) {
    // Tournament 11 costs more than the 100 a new guest holds. The refusal may leave no trace in
    // the wallet, the ledger or the player count.
    const nlohmann::json answer = core_.Call("tournament/join", {{"tournament_id", "11"}}, token_);
    EXPECT_EQ(answer["responseCode"], 1017);
    EXPECT_EQ(Wallet(core_, token_)["cash_bonus"], 100.0);
    EXPECT_EQ(core_.server.State().wallet.LedgerOf(userId_).size(), 1u);
    EXPECT_TRUE(core_.out.PushesOfType(otherSocket_, PushEvent::TournamentDataUpdate).empty());
    EXPECT_EQ(core_.Call("tournament/join", {{"tournament_id", "1"}}, token_)["responseCode"], 100001)
        << "a refused join leaves the user free to join another";
}

TEST_F(TournamentJoinTest, CancellingRefundsEachBalanceWhatItPaid) {
    // After this credit the guest holds 3 in amount_added and 100 in bonus. The fee of 5 empties
    // the first and takes the missing 2 from the second, leaving 98. The refund has to split the
    // same way, since paying 5 into one balance would keep the sum right but move value between
    // the two.
    HttpRequest credit{
        "POST", "/admin/credit", {}, {}, "test-admin-token", "user_id=" + userId_ + "&amount=3", true, {}};
    ASSERT_EQ(core_.CallRaw(credit)["responseCode"], 100001);
    ASSERT_EQ(core_.Call("tournament/join", {{"tournament_id", "1"}}, token_)["responseCode"], 100001);
    EXPECT_EQ(Wallet(core_, token_)["amount_added"], 0.0);
    EXPECT_EQ(Wallet(core_, token_)["cash_bonus"], 98.0);

    ASSERT_EQ(core_.Call("tournament/cancel", {}, token_)["responseCode"], 100001);
    EXPECT_EQ(Wallet(core_, token_)["amount_added"], 3.0);
    EXPECT_EQ(Wallet(core_, token_)["cash_bonus"], 100.0);
    EXPECT_EQ(core_.out.PushesOfType(otherSocket_, PushEvent::TournamentDataUpdate)
                  .back()["socketData"]["data"]["joined_player_count"],
              0);
    // With no registration left, a second cancel is refused and pays nothing, so the ledger stays
    // at four entries: opening, credit, fee and refund.
    EXPECT_EQ(core_.Call("tournament/cancel", {}, token_)["responseCode"], 409);
    const auto ledger = core_.server.State().wallet.LedgerOf(userId_);
    ASSERT_EQ(ledger.size(), 4u);
    EXPECT_EQ(ledger[3].kind, "entry_refund");
    EXPECT_DOUBLE_EQ(ledger[3].delta.amountAdded, 3);
    EXPECT_DOUBLE_EQ(ledger[3].delta.bonus, 2);
}

TEST_F(TournamentJoinTest, AWindowClosingWithEmptySeatsAndNoBotsCancelsAndRefunds) {
    ASSERT_EQ(core_.Call("tournament/join", {{"tournament_id", "2"}}, token_)["responseCode"], 100001);
    // One second short of the 60 second window nothing may happen yet. The next second closes it
    // with a seat still empty, which gives the fee back and leaves the player without a room,
    // shown as room_id 0.
    core_.Advance(59s);
    EXPECT_TRUE(core_.out.PushesOfType(socket_, PushEvent::TournamentCancel).empty());
    core_.Advance(1s);
    const auto cancel = core_.out.PushesOfType(socket_, PushEvent::TournamentCancel);
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0]["socketData"]["data"], (nlohmann::json{{"tournament_id", 2}}));
    EXPECT_EQ(Wallet(core_, token_)["cash_bonus"], 100.0);
    EXPECT_EQ(core_.Call("room/active", {}, token_)["data"]["room_id"], 0);
    EXPECT_EQ(
        core_.out.PushesOfType(otherSocket_, PushEvent::TournamentDataUpdate).back()["socketData"]["data"],
        (nlohmann::json{{"tournament_id", 2}, {"joined_player_count", 0}}));
}

TEST_F(TournamentJoinTest, AFullRoomStartsWhenRegistrationCloses) {
    ASSERT_EQ(core_.Call("tournament/join", {{"tournament_id", "1"}}, token_)["responseCode"], 100001);
    ASSERT_EQ(core_.Call("tournament/join", {{"tournament_id", "1"}}, otherToken_)["responseCode"], 100001);
    core_.Advance(60s);
    for (const ConnectionId id : {socket_, otherSocket_}) {
        const auto start = core_.out.PushesOfType(id, 2);
        ASSERT_EQ(start.size(), 1u);
        const nlohmann::json& data = start[0]["socketData"]["data"];
        EXPECT_EQ(data["tournament_id"], 1);
        EXPECT_EQ(data["tournament_type"], 2);
        EXPECT_EQ(data["active_player_list"].size(), 2u);
    }
    const nlohmann::json active = core_.Call("room/active", {}, token_)["data"];
    EXPECT_NE(active["room_id"], 0);
    // Both endpoints report the same room block. It holds remaining times, so the two agree
    // exactly because the clock stands still between the calls.
    EXPECT_EQ(core_.Call("user/master/data", {}, token_)["data"]["room_active"], active);
    // Once the room starts the registration is gone and joined_tournament_id is 0 again, yet the
    // player is bound to the match: joining elsewhere and cancelling both answer 409.
    EXPECT_EQ(
        core_.Call("tournament/list", ListFields("[]", "[]", 1, 1), token_)["data"]["joined_tournament_id"],
        0);
    EXPECT_EQ(core_.Call("tournament/join", {{"tournament_id", "3"}}, token_)["responseCode"], 409);
    EXPECT_EQ(core_.Call("tournament/cancel", {}, token_)["responseCode"], 409);
}

TEST(TournamentBotsTest, EmptySeatsAreFilledWithBotsAfterTheDelay) {
    ServerOptions options = TestOptions();
    options.fillWithBotsSeconds = 10;
    CoreHarness core(options);
    const std::string token = core.GuestLogin("device-1");
    const ConnectionId socket = *core.OpenSocket(token);
    ASSERT_EQ(core.Call("tournament/join", {{"tournament_id", "2"}}, token)["responseCode"], 100001);
    // The delay counts from the close of the window, so 60 + 9 seconds still shows no start and 60
    // + 10 brings it. The registration has to survive those ten seconds.
    core.Advance(60s);
    core.Advance(9s);
    EXPECT_TRUE(core.out.PushesOfType(socket, 2).empty());
    EXPECT_EQ(
        core.Call("tournament/list", ListFields("[1]", "[1]", 1, 1), token)["data"]["joined_tournament_id"],
        2)
        << "still registered while waiting for bots";
    core.Advance(1s);
    const auto start = core.out.PushesOfType(socket, 2);
    ASSERT_EQ(start.size(), 1u);
    const nlohmann::json& players = start[0]["socketData"]["data"]["active_player_list"];
    ASSERT_EQ(players.size(), 4u);
    int bots = 0;
    // Bots are recognised by the prefix of their user id. Four seats less the one guest leave
    // three.
    for (const auto& player : players)
        bots += player["user_id"].get<std::string>().starts_with("bot-") ? 1 : 0;
    EXPECT_EQ(bots, 3);
    EXPECT_TRUE(core.out.PushesOfType(socket, PushEvent::TournamentCancel).empty());
}

}  // namespace
}  // namespace Zorvik::Server::Testing
