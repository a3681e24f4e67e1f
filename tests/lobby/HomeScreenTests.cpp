#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "lobby/HomeScreenFixture.h"
#include "lobby/MainMenuManager.h"
#include "lobby/join/TournamentJoinEvents.h"

namespace Zorvik::Lobby::Testing {
namespace {

using Core::PlayerPrefsConstants;
using std::chrono::milliseconds;

class HomeScreenTest : public HomeScreenFixture {};

TEST(HomeScreenMoney, RupeesGroupThousandsAndKeepTwoDecimals) {
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {0, "\u20b90.00"},          {85.5, "\u20b985.50"},        {100, "\u20b9100.00"},
        {1234.5, "\u20b91,234.50"}, {999.999, "\u20b91,000.00"},  {1234567, "\u20b91,234,567.00"},
        {-12.3, "-\u20b912.30"},    {123456, "\u20b9123,456.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(HomeScreen::Rupees(c.amount), c.text) << c.amount;
}

TEST_F(HomeScreenTest, PagesByTenUntilAShortPageWhateverTheTotalSays) {
    struct Page {
        int count;
        int total;
    };
    struct Case {
        const char* name;
        std::vector<Page> answers;
        int cards;
    };
    const Case cases[] = {
        {"25 in pages of 10", {{10, 25}, {10, 25}, {5, 25}}, 25},
        {"an exact multiple stops at the total", {{10, 20}, {10, 20}}, 20},
        {"a stale total above the list", {{10, 40}, {3, 40}}, 13},
        {"a list that shrank between pages", {{10, 30}, {10, 30}, {0, 30}}, 20},
        {"a stale total below the page", {{10, 5}}, 10},
        {"nothing", {{0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = ListRequests().size();
        int first = 1;
        for (const Page& answer : c.answers) {
            server.Script(ListReply(first, answer.count, answer.total));
            first += answer.count;
        }
        // Anything past the script would be a request too many: it gets a full page.
        server.SetDefaultReply(ListReply(900, 10, 1000));
        const std::size_t sent = server.RequestCount();
        if (before == 0)
            Open();
        else
            home->InitialiseLeagueData();
        PumpUntilRequests(sent + c.answers.size());
        const auto requests = ListRequests();
        ASSERT_EQ(requests.size() - before, c.answers.size());
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(requests[before + i].at("page"), std::to_string(i + 1));
            EXPECT_EQ(requests[before + i].at("limit"), "10");
        }
        EXPECT_EQ(CardIds(), Range(1, c.cards));
        EXPECT_EQ(home->noTournamentText->ActiveSelf(), c.cards == 0);
    }
}

TEST_F(HomeScreenTest, AFreshFetchDuringAPageWaitsAndTheStaleAnswerAddsNothing) {
    struct Case {
        const char* name;
        // The page answered late, while the filter changes.
        int latePage;
    };
    const Case cases[] = {{"during the first page", 1}, {"during a later page", 2}};
    server.SetDefaultReply(ListReply(1, 0, 0));
    Open();
    PumpUntilRequests(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t sent = server.RequestCount();
        home->OnFilterSelected({}, {});
        PumpUntilRequests(sent + 1);
        const std::size_t before = ListRequests().size();
        if (c.latePage == 2) server.Script(ListReply(1, 10, 25));
        server.Script(ListReply(c.latePage == 2 ? 11 : 1, 10, 25, 0, milliseconds(400)));
        server.Script(ListReply(100, 2, 2));
        home->InitialiseLeagueData();
        PumpUntil([&] { return ListRequests().size() == before + static_cast<std::size_t>(c.latePage); });
        home->OnFilterSelected({2}, {});
        home->OnFilterSelected({2}, {3});
        EXPECT_TRUE(home->HasPendingFetch());
        PumpUntilRequests(server.RequestCount() + 1);

        const auto requests = ListRequests();
        ASSERT_EQ(requests.size(), before + c.latePage + 1)
            << "the fresh fetches made while waiting run once";
        EXPECT_EQ(requests.back().at("page"), "1");
        EXPECT_EQ(requests.back().at("tournament_type_filter"), "[2]");
        EXPECT_EQ(requests.back().at("entry_amount_filter"), "[3]");
        EXPECT_EQ(CardIds(), Range(100, 2)) << "the list shows only the latest fetch";
    }
}

TEST_F(HomeScreenTest, AFailedPageKeepsTheCardsAndRunsTheWaitingFetch) {
    server.Script(ListReply(1, 3, 3));
    Open();
    PumpUntilRequests(1);
    ASSERT_EQ(CardIds(), Range(1, 3));

    server.Script({500, "down", milliseconds(300)});
    home->InitialiseLeagueData();
    PumpUntilRequests(2);
    EXPECT_EQ(CardIds(), Range(1, 3)) << "a failure leaves the list as it was";

    server.Script({500, "down", milliseconds(300)});
    server.Script(ListReply(50, 1, 1));
    home->InitialiseLeagueData();
    home->OnFilterSelected({1}, {});
    PumpUntilRequests(4);
    EXPECT_EQ(ListRequests().back().at("tournament_type_filter"), "[1]");
    EXPECT_EQ(CardIds(), Range(50, 1));
}

TEST_F(HomeScreenTest, TriggersOfOneEventInOneFrameSendOneRequest) {
    server.SetDefaultReply(ListReply(1, 2, 2));
    Open();
    PumpUntilRequests(1);
    home->InitialiseLeagueData();
    home->joinEvents.OnRegistrationChanged.Invoke();
    PumpUntilRequests(2);
    EXPECT_EQ(ListRequests().size(), 2u);
    EXPECT_EQ(CardIds(), Range(1, 2));
}

TEST_F(HomeScreenTest, RefreshesEveryTwoMinutesOnlyWhileOpen) {
    server.SetDefaultReply(ListReply(1, 2, 2));
    Open();
    PumpUntilRequests(1);
    const auto gameSeconds = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 2); ++i) engine.Frame(0.5);
        Settle();
    };
    gameSeconds(119);
    EXPECT_EQ(ListRequests().size(), 1u);
    gameSeconds(1.5);
    EXPECT_EQ(ListRequests().size(), 2u);
    gameSeconds(120);
    EXPECT_EQ(ListRequests().size(), 3u);

    UI::PageStacker::RemovePage(home);
    gameSeconds(300);
    EXPECT_EQ(ListRequests().size(), 3u) << "a closed page does not refresh";

    Open();
    PumpUntilRequests(4);
    EXPECT_EQ(ListRequests().size(), 4u) << "opening fetches at once";
    gameSeconds(120.5);
    EXPECT_EQ(ListRequests().size(), 5u);
}

TEST_F(HomeScreenTest, ACardMadeWhilePausedCountsFromItsOwnStart) {
    server.SetDefaultReply(ListReply(1, 1, 1));
    Open();
    PumpUntilRequests(1);
    const auto gameSeconds = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 2); ++i) engine.Frame(0.5);
        Settle();
    };
    // The two-minute refresh replaces the card while the app is in the background.
    engine.SetApplicationPaused(true);
    gameSeconds(130.5);
    ASSERT_EQ(ListRequests().size(), 2u);
    ASSERT_EQ(home->tournamentItems.size(), 1u);
    TournamentItem* card = home->tournamentItems[0].Get();
    const std::string shown = card->timerLabel->Text();
    const int left = std::stoi(shown.substr(0, 2)) * 60 + std::stoi(shown.substr(3));
    ASSERT_LT(left, 30) << "the new card counts down in the background";
    engine.SetApplicationPaused(false);
    gameSeconds(1);
    EXPECT_EQ(card->timerLabel->Text(), TournamentItem::FormatCountdown(left - 1))
        << "the seconds before the card was made are no time it missed";
}

TEST_F(HomeScreenTest, PushesUpdateCountsAndACancellationRefetches) {
    server.Script(ListReply(1, 3, 3));
    Open();
    PumpUntilRequests(1);
    socket->DispatchMessage(Push(13, {{"tournament_id", 2}, {"joined_player_count", 9}}));
    ASSERT_EQ(home->tournamentItems.size(), 3u);
    EXPECT_EQ(home->tournamentItems[1]->playersJoinedLabel->Text(), "9 Players Joined");
    EXPECT_EQ(home->tournamentItems[0]->playersJoinedLabel->Text(), "2 Players Joined");

    nlohmann::json rest = nlohmann::json::parse(ListReply(1, 3, 3).body);
    auto& cards = rest["data"]["tournament_list"];
    cards.erase(1);
    rest["data"]["total_count"] = 2;
    server.Script({200, rest.dump()});
    socket->DispatchMessage(Push(10, {{"tournament_id", 2}}));
    PumpUntilRequests(2);
    EXPECT_EQ(CardIds(), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(ListRequests().back().at("page"), "1");
}

TEST_F(HomeScreenTest, AReconnectionRefetchesOnlyWhenSignedIn) {
    struct Case {
        const char* stored;
        std::size_t requests;
    };
    server.SetDefaultReply(ListReply(1, 1, 1));
    Open();
    PumpUntilRequests(1);
    const Case cases[] = {{nullptr, 1}, {"False", 1}, {"True", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored)
            Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, c.stored);
        else
            Core::SecuredPlayerPrefs::DeleteKey(PlayerPrefsConstants::IS_LOGGEDIN);
        socket->OnReconnected.Invoke();
        Settle();
        EXPECT_EQ(ListRequests().size(), c.requests);
    }
}

TEST_F(HomeScreenTest, WalletAndJoinedStateFollowTheAnswer) {
    nlohmann::json answer = nlohmann::json::parse(ListReply(1, 3, 3, 2).body);
    answer["data"]["tournament_list"][1]["has_joined"] = 1;
    server.Script({200, answer.dump()});
    std::vector<std::int64_t> joined;
    const auto token =
        home->joinEvents.OnTournamentJoined.Add([&](std::int64_t id) { joined.push_back(id); });
    Open();
    PumpUntilRequests(1);
    home->joinEvents.OnTournamentJoined.Remove(token);

    EXPECT_EQ(home->walletText->Text(), "\u20b985.5");
    EXPECT_TRUE(home->disabledWallet->ActiveSelf());
    ASSERT_FALSE(joined.empty());
    EXPECT_EQ(joined.back(), 2);
    using State = TournamentItem::ButtonState;
    ASSERT_EQ(home->tournamentItems.size(), 3u);
    EXPECT_EQ(home->tournamentItems[0]->State(), State::Grey);
    EXPECT_EQ(home->tournamentItems[1]->State(), State::Red);
    EXPECT_EQ(home->tournamentItems[2]->State(), State::Grey);
    for (const auto& card : home->tournamentItems) EXPECT_TRUE(card->isTournamentJoined);
    EXPECT_TRUE(match.hasJoinedTournament);

    socket->DispatchMessage(Push(18, {{"amount_added", 50}, {"cash_bonus", 20}, {"total_winnings", 25.5}}));
    EXPECT_EQ(home->walletText->Text(), "\u20b995.5");
    home->UpdateWallet(10, false);
    EXPECT_EQ(home->walletText->Text(), "\u20b985.5");
}

TEST_F(HomeScreenTest, AListWithoutARegistrationClearsTheOneRemembered) {
    // The match ended while the connection was down: the client still thinks it waits for players.
    match.hasJoinedTournament = true;
    server.Script(ListReply(1, 3, 3));
    Open();
    PumpUntilRequests(1);
    EXPECT_FALSE(match.hasJoinedTournament);
    for (const auto& card : home->tournamentItems)
        EXPECT_EQ(card->State(), TournamentItem::ButtonState::Orange);
}

}  // namespace
}  // namespace Zorvik::Lobby::Testing
