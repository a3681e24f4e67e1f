/*
 * Runs one server after another on the same state file and checks what survives. The usual path is
 * to load, sign in, perhaps join a tournament, save, destroy the harness, then load a second
 * server and compare accounts, balances, ledger and pushes. Each server calls LoadState before it
 * does anything else, also when there is no file yet. Other tests damage the file, leave out the
 * explicit save to check the writes made while running, or start a third server to show that a
 * refund is neither repeated nor forgotten.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "PushHub.h"
#include "game/MatchRoom.h"
#include "support/Harness.h"

namespace Zorvik::Server::Testing {
namespace {

using namespace std::chrono_literals;

// Gives each test a directory of its own, so a state file outlives the harnesses of one test but
// never reaches the next.
class StateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run at the same time out of
        // each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("ludo-state-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Servers that are to share state must be built from these options, since the path is what
    // links them. Without an argument, bots are off and a registration does not turn into a match
    // by itself.
    ServerOptions Options(std::optional<double> fillWithBots = std::nullopt) const {
        ServerOptions options = TestOptions();
        options.stateFile = (dir_ / "state.json").string();
        options.fillWithBotsSeconds = fillWithBots;
        return options;
    }

    std::filesystem::path dir_;
};

TEST_F(StateFileTest, ARestartedServerKnowsItsPlayersTokensAndBalances) {
    // Declared outside the block because they must outlive the first server, which is destroyed
    // before the second one reads the file.
    std::string token, userId;
    {
        CoreHarness first(Options());
        std::string error;
        ASSERT_TRUE(first.server.LoadState(error)) << error;
        token = first.GuestLogin("device-1");
        userId = first.UserId(token);
        first.server.SaveState();
    }
    struct stat info {};
    ASSERT_EQ(::stat((dir_ / "state.json").c_str(), &info), 0);
    // The mask 0777 drops the file type bits that st_mode also holds. 0600 lets only the owner
    // read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file holds sign-in tokens";

    CoreHarness second(Options());
    std::string error;
    ASSERT_TRUE(second.server.LoadState(error)) << error;
    const nlohmann::json details = second.Call("user/details", {}, token);
    ASSERT_EQ(details["responseCode"], 100001) << details.dump();
    EXPECT_EQ(details["data"]["user_id"], userId);
    EXPECT_DOUBLE_EQ(details["data"]["cash_bonus"].get<double>(), ServerState::kSignupBonus);
    EXPECT_TRUE(second.OpenSocket(token).has_value());
    // The same device signs in to the same account, and new accounts do not reuse its id.
    EXPECT_EQ(second.UserId(second.GuestLogin("device-1")), userId);
    // Shows that next_id was restored too. Had it started over, device-2 could have been given the
    // id of device-1.
    EXPECT_NE(second.UserId(second.GuestLogin("device-2")), userId);
}

TEST_F(StateFileTest, ADamagedFileIsRefusedAndAMissingOneIsAFreshStart) {
    CoreHarness fresh(Options());
    std::string error;
    // A missing file counts as success, because a first start has nothing to load.
    EXPECT_TRUE(fresh.server.LoadState(error)) << error;

    // Not JSON at all, JSON that lacks most sections, and JSON whose top level is not an object.
    for (const char* text : {"{not json", R"({"users": {"next_id": 5}})", R"([1, 2])"}) {
        // The temporary stream is closed at the end of the statement, so the whole text is on disk
        // before LoadState opens the file.
        std::ofstream(dir_ / "state.json") << text;
        CoreHarness damaged(Options());
        // Cleared so that a message from the round before cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(damaged.server.LoadState(error)) << text;
        EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
    }
}

// A file as the server wrote it, with one value changed.
struct DamageCase {
    const char* name;
    // Edits the parsed file in place; the caller passes a copy so that the good one stays intact
    // for the next case.
    std::function<void(nlohmann::json&)> damage;
};

// Each case stays well-formed JSON and breaks one rule about values or how records relate, so
// parsing alone cannot catch it. The load must refuse the file as a whole, move it aside and keep
// this server from writing a new one in its place.
TEST_F(StateFileTest, AFileThisServerCouldNotHaveWrittenIsRefusedWholeAndKeptAside) {
    {
        CoreHarness first(Options());
        std::string error;
        ASSERT_TRUE(first.server.LoadState(error)) << error;
        const std::string token = first.GuestLogin("device-1");
        first.GuestLogin("device-2");
        // The join puts an entry into held_fees, which the held fee cases need in order to have
        // something to change.
        ASSERT_EQ(first.Call("tournament/join", {{"tournament_id", "1"}}, token)["responseCode"], 100001);
        first.server.SaveState();
    }
    nlohmann::json good;
    std::ifstream(dir_ / "state.json") >> good;
    ASSERT_EQ(good["users"]["users"].size(), 2u);
    // The return type must stay a reference. With a deduced type the lambda would return a copy,
    // and the edits would never reach the file.
    const auto user = [](nlohmann::json& saved, int index) -> nlohmann::json& {
        return saved["users"]["users"][index];
    };
    // The balance of 50 shows how records are checked against each other. Both accounts get a
    // bonus of 100 and one pays the fee of 5, so the ledger leaves 95 and 100. A balance of 50 is
    // a plausible number, but no ledger entries lead to it.
    const DamageCase cases[] = {
        {"next_id is the id of an account",
         [&](nlohmann::json& s) { s["users"]["next_id"] = std::stoll(user(s, 1)["id"].get<std::string>()); }},
        {"next_id is the largest 64-bit number",
         [](nlohmann::json& s) { s["users"]["next_id"] = INT64_MAX; }},
        {"two accounts share an id", [&](nlohmann::json& s) { user(s, 1)["id"] = user(s, 0)["id"]; }},
        {"an id is no number", [&](nlohmann::json& s) { user(s, 1)["id"] = "abc"; }},
        {"a count is 1e300", [&](nlohmann::json& s) { user(s, 0)["matches_played"] = 1e300; }},
        {"a count is negative", [&](nlohmann::json& s) { user(s, 0)["kills"] = -1; }},
        {"a login type is unknown", [&](nlohmann::json& s) { user(s, 0)["login_type"] = 99; }},
        {"two guests share a device",
         [&](nlohmann::json& s) { user(s, 1)["device_id"] = user(s, 0)["device_id"]; }},
        {"a session of no account", [](nlohmann::json& s) { s["sessions"][0]["user_id"] = "999999"; }},
        {"a token given twice", [](nlohmann::json& s) { s["sessions"].push_back(s["sessions"][0]); }},
        {"a balance is 1e300",
         [](nlohmann::json& s) { s["wallet"]["balances"].begin().value()["bonus"] = 1e300; }},
        {"a balance is negative",
         [](nlohmann::json& s) { s["wallet"]["balances"].begin().value()["added"] = -5; }},
        {"a balance the ledger did not leave",
         [](nlohmann::json& s) { s["wallet"]["balances"].begin().value()["bonus"] = 50; }},
        {"a ledger entry out of order", [](nlohmann::json& s) { s["wallet"]["ledger"][0]["id"] = 7; }},
        {"a held fee of no account", [](nlohmann::json& s) { s["held_fees"][0]["user_id"] = "999999"; }},
        {"a held fee in a room beyond the range",
         [](nlohmann::json& s) { s["held_fees"][0]["room_id"] = INT64_MAX; }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy set aside in the round before; otherwise the count of exactly one file
        // below would fail from the second case on.
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(entry);
        nlohmann::json damaged = good;
        c.damage(damaged);
        std::ofstream(dir_ / "state.json") << damaged.dump();

        CoreHarness server(Options());
        std::string error;
        EXPECT_FALSE(server.server.LoadState(error));
        // A sign-in, two seconds of running and an explicit save give the server each occasion to
        // write that these tests know of. None of them may recreate state.json after the refusal.
        server.GuestLogin("device-3");
        server.Advance(2s);
        server.server.SaveState();
        EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
        EXPECT_NE(error.find("kept as"), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "state.json")) << "no later write may replace it";
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) aside.push_back(entry.path());
        // One file in the directory means that the damaged file was moved rather than copied, and
        // that no temporary file was left beside it.
        ASSERT_EQ(aside.size(), 1u);
        nlohmann::json kept;
        std::ifstream(aside[0]) >> kept;
        // Compared as parsed JSON, so that nothing in the refused file is lost for whoever wants
        // to repair it by hand.
        EXPECT_EQ(kept, damaged);
    }
}

TEST_F(StateFileTest, TheWriteNeverFollowsWhatLiesAtATemporaryName) {
    // What an earlier run, or someone else, may have left beside the file.
    std::ofstream(dir_ / "elsewhere") << "keep";
    // If the save simply opened this name for writing, the state would go through the link and
    // overwrite "elsewhere".
    std::filesystem::create_symlink(dir_ / "elsewhere", dir_ / "state.json.tmp");
    std::string token;
    {
        CoreHarness first(Options());
        std::string error;
        ASSERT_TRUE(first.server.LoadState(error)) << error;
        token = first.GuestLogin("device-1");
        first.server.SaveState();
    }
    std::string kept;
    std::ifstream(dir_ / "elsewhere") >> kept;
    EXPECT_EQ(kept, "keep");
    CoreHarness second(Options());
    std::string error;
    ASSERT_TRUE(second.server.LoadState(error)) << error;
    // The leftover link must not make the save fail either: the sign-in has to be in state.json.
    EXPECT_EQ(second.Call("user/details", {}, token)["responseCode"], 100001);
}

TEST_F(StateFileTest, ChangesReachTheFileWhileTheServerRunsWithoutASaveAtExit) {
    std::string token;
    std::string error;
    {
        // With a wait of 0 the match can begin as soon as the registration window closes.
        CoreHarness first(Options(0));
        ASSERT_TRUE(first.server.LoadState(error)) << error;
        token = first.GuestLogin("device-1");
        const ConnectionId socket = *first.OpenSocket(token);
        ASSERT_EQ(first.Call("tournament/join", {{"tournament_id", "1"}}, token)["responseCode"], 100001);
        // Just past the 60-second window, so that the match has begun.
        first.Advance(61s);
        ASSERT_NE(first.Call("room/active", {}, token)["data"]["room_id"], 0);
        ASSERT_EQ(first.Call("user/update", {{"update_type", "1"}, {"user_name", "renamed_1"}},
                             token)["responseCode"],
                  100001);
        // Lets the rename reach the file first. The leave that follows is then a change of its
        // own, and must cause another write.
        first.Advance(1s);
        // Leaving gives the fee up; nothing but the held fees shows it.
        first.server.OnSocketText(socket, R"({"action":"sockets/room/leave","body":{}})");
        first.Advance(1s);
    }
    CoreHarness second(Options(0));
    ASSERT_TRUE(second.server.LoadState(error)) << error;
    const nlohmann::json details = second.Call("user/details", {}, token);
    EXPECT_EQ(details["data"]["user_name"], "renamed_1");
    // The bonus is 100 - 5 = 95. Had the leave not reached the file, the fee would still be listed
    // as held and the load would pay it back, giving 100.
    EXPECT_DOUBLE_EQ(details["data"]["cash_bonus"].get<double>(), 95) << "the fee given up is not refunded";
}

// How the previous run left the player's entry fee of 5 (tournaments 1 and 2 open 60-second windows).
struct LostEntryCase {
    const char* name;
    // Seconds to wait for players before bots join; unset keeps bots out.
    std::optional<double> fillWithBots;
    int tournamentId;
    // Time from the join to the stop, to be read against the 60-second window.
    std::chrono::seconds played;
    bool inMatch;
    // Only meaningful together with inMatch. Leaving gives up the fee, so this is the one case
    // without a refund or a push.
    bool leftTheMatch;
};

TEST_F(StateFileTest, ARestartRefundsTheFeesOfLostRegistrationsAndMatchesAndTellsThePlayerOnce) {
    // The times place the stop in each phase. At 10 s the window is still open. At 70 s with a
    // wait of 30 it closed at 60, and bots are not due until 90. At 70 s with a wait of 0 the
    // match has been running for about 10 s.
    const LostEntryCase cases[] = {
        {"an open registration", std::nullopt, 1, 10s, false, false},
        {"a registration waiting for bots", 30, 2, 70s, false, false},
        {"a match under way", 0, 1, 70s, true, false},
        {"a match the player had left, giving the fee up", 0, 2, 70s, true, true},
    };
    for (const LostEntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, device-1 would sign in to the account of the round before, with its old
        // balance and ledger.
        std::filesystem::remove(dir_ / "state.json");
        std::string token, userId, error;
        nlohmann::json roomId = 0;
        {
            CoreHarness first(Options(c.fillWithBots));
            ASSERT_TRUE(first.server.LoadState(error)) << error;
            token = first.GuestLogin("device-1");
            userId = first.UserId(token);
            const ConnectionId socket = *first.OpenSocket(token);
            ASSERT_EQ(first.Call("tournament/join", {{"tournament_id", std::to_string(c.tournamentId)}},
                                 token)["responseCode"],
                      100001);
            first.Advance(c.played);
            roomId = first.Call("room/active", {}, token)["data"]["room_id"];
            // Checks the setup: if the timing changed, the case would otherwise test another phase
            // than its name says.
            ASSERT_EQ(roomId != 0, c.inMatch) << roomId;
            if (c.leftTheMatch) {
                first.server.OnSocketText(socket, R"({"action":"sockets/room/leave","body":{}})");
                ASSERT_FALSE(first.out.PushesOfType(socket, MatchEventType::UserRoomLeft).empty());
            }
            first.server.SaveState();
        }

        CoreHarness second(Options(c.fillWithBots));
        ASSERT_TRUE(second.server.LoadState(error)) << error;
        const auto ledger = second.server.State().wallet.LedgerOf(userId);
        // The sign-up bonus of 100 less the fee of 5 leaves 95, and a refund brings it back to
        // 100.
        const double refunded = c.leftTheMatch ? 0 : 5;
        EXPECT_DOUBLE_EQ(second.Call("user/details", {}, token)["data"]["cash_bonus"].get<double>(),
                         95 + refunded);
        if (!c.leftTheMatch) {
            EXPECT_EQ(ledger.back().kind, "entry_refund");
            // A refund names what was lost: the room once a match had begun, the tournament before
            // that.
            EXPECT_EQ(ledger.back().reference,
                      c.inMatch ? "room:" + roomId.dump() : "tournament:" + std::to_string(c.tournamentId));
            // The fee was paid out of the bonus, so it goes back there and not to another part of
            // the balance.
            EXPECT_DOUBLE_EQ(ledger.back().delta.bonus, 5);
        }
        // Neither the match nor the registration is resumed after a restart; only the money comes
        // back.
        EXPECT_EQ(second.Call("room/active", {}, token)["data"]["room_id"], 0);
        EXPECT_EQ(second.Call("tournament/cancel", {}, token)["responseCode"], 409) << "nothing is held now";

        // The load happened while no socket was open, so the news has to wait for the player's
        // first connection.
        const ConnectionId socket = *second.OpenSocket(token);
        second.Advance(20ms);
        const auto wallet = second.out.PushesOfType(socket, PushEvent::WalletBalanceUpdated);
        const auto cancel = second.out.PushesOfType(socket, PushEvent::TournamentCancel);
        if (c.leftTheMatch) {
            EXPECT_TRUE(wallet.empty());
            EXPECT_TRUE(cancel.empty());
        } else {
            ASSERT_EQ(wallet.size(), 1u);
            EXPECT_EQ(wallet[0]["socketData"]["data"]["cash_bonus"], 100);
            ASSERT_EQ(cancel.size(), 1u);
            nlohmann::json told{{"tournament_id", c.tournamentId}};
            // The room is named only if there was one, and the whole object is compared, so a
            // room_id in the other cases would fail.
            if (c.inMatch) told["room_id"] = roomId;
            EXPECT_EQ(cancel[0]["socketData"]["data"], told);
        }
        const ConnectionId again = *second.OpenSocket(token);
        second.Advance(20ms);
        // A second socket of the same player gets no push of any kind, so the first delivery used
        // up the notice.
        EXPECT_TRUE(second.out.Pushes(again).empty()) << "the player is told once";
        second.server.SaveState();

        CoreHarness third(Options(c.fillWithBots));
        ASSERT_TRUE(third.server.LoadState(error)) << error;
        // Loading a file whose refund is already booked must add no ledger entry.
        EXPECT_EQ(third.server.State().wallet.LedgerOf(userId).size(), ledger.size()) << "refunded once";
    }
}

// There is no SaveState here and no time passes after the match begins, so only a write made at
// that very moment can record the room.
TEST_F(StateFileTest, AMatchIsOnFileTheMomentItBeginsSoADeathRightAfterRefundsTheMatch) {
    std::string token, userId, error;
    {
        CoreHarness first(Options(0.5));
        ASSERT_TRUE(first.server.LoadState(error)) << error;
        token = first.GuestLogin("device-1");
        userId = first.UserId(token);
        ASSERT_EQ(first.Call("tournament/join", {{"tournament_id", "1"}}, token)["responseCode"], 100001);
        // The window closes at 60 s and the bot is due 0.5 s later, so the match begins in the 500
        // ms step below.
        first.Advance(60s);
        ASSERT_EQ(first.Call("room/active", {}, token)["data"]["room_id"], 0) << "still waiting for a bot";
        first.Advance(500ms);
        ASSERT_NE(first.Call("room/active", {}, token)["data"]["room_id"], 0);
    }
    CoreHarness second(Options(0.5));
    ASSERT_TRUE(second.server.LoadState(error)) << error;
    // A file that still showed the open registration would give "tournament:1" here. The room is 1
    // because it is the first on a fresh file.
    EXPECT_EQ(second.server.State().wallet.LedgerOf(userId).back().reference, "room:1");
}

TEST_F(StateFileTest, RefundsNotYetToldSurviveAnotherRestart) {
    std::string token, error;
    {
        CoreHarness first(Options());
        ASSERT_TRUE(first.server.LoadState(error)) << error;
        token = first.GuestLogin("device-1");
        ASSERT_EQ(first.Call("tournament/join", {{"tournament_id", "3"}}, token)["responseCode"], 100001);
        first.server.SaveState();
    }
    {
        CoreHarness second(Options());
        // This server ends without a socket or a save, so the player has heard nothing when the
        // third one starts.
        ASSERT_TRUE(second.server.LoadState(error)) << error;
    }
    CoreHarness third(Options());
    ASSERT_TRUE(third.server.LoadState(error)) << error;
    const ConnectionId socket = *third.OpenSocket(token);
    third.Advance(20ms);
    const auto cancel = third.out.PushesOfType(socket, PushEvent::TournamentCancel);
    // One notice, although two servers have loaded the file since the fee was taken.
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0]["socketData"]["data"], (nlohmann::json{{"tournament_id", 3}}));
    // The full 100 shows that the fee came back exactly once over both loads.
    EXPECT_DOUBLE_EQ(third.Call("user/details", {}, token)["data"]["cash_bonus"].get<double>(), 100);
}

TEST_F(StateFileTest, AFileWrittenBeforeFeesWereKeptStillLoads) {
    std::string token, error;
    {
        CoreHarness first(Options());
        ASSERT_TRUE(first.server.LoadState(error)) << error;
        token = first.GuestLogin("device-1");
        first.server.SaveState();
    }
    nlohmann::json saved;
    std::ifstream(dir_ / "state.json") >> saved;
    // These two sections may be absent and then count as empty, unlike the others: a file with
    // little more than "users" is refused as damaged. Making them required would shut out older
    // files.
    saved.erase("held_fees");
    saved.erase("untold_refunds");
    std::ofstream(dir_ / "state.json") << saved.dump();

    CoreHarness second(Options());
    ASSERT_TRUE(second.server.LoadState(error)) << error;
    EXPECT_EQ(second.Call("user/details", {}, token)["responseCode"], 100001);
}

}  // namespace
}  // namespace Zorvik::Server::Testing
