/*
 * Checks when the home page fetches its tournament list, how it pages through it, and how answers
 * and pushes change the cards and the wallet. Tests queue answers, cause a fetch by opening the
 * page, changing the filter, passing game time or dispatching a push, then compare the requests
 * with the cards shown. Scripted answers are used up in order, so they are queued before the fetch
 * they are meant for, and the default reply covers the rest. Request counts include the fetch made
 * on opening.
 */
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
    // Rounding comes before grouping, so 999.999 becomes 1,000.00. Groups are of three digits
    // throughout, and a minus sign stands before the currency sign.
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
    // Paging ends at a page of fewer than 10 cards, or once the cards so far reach the total. With
    // {10, 40} and {3, 40} the short second page ends it at 13 cards; with {10, 20} twice the
    // total is reached at 20.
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
            server_.Script(ListReply(first, answer.count, answer.total));
            // Ids run on from page to page, so the cards shown can be compared with one unbroken
            // range.
            first += answer.count;
        }
        // Anything past the script would be a request too many: it gets a full page.
        server_.SetDefaultReply(ListReply(900, 10, 1000));
        const std::size_t sent = server_.RequestCount();
        // Only the first case opens the page. Later ones fetch again on the open page, so the new
        // cards must also replace those of the case before.
        if (before == 0)
            Open();
        else
            home_->InitialiseLeagueData();
        // The answers are counted on top of what the server had already seen, since its count
        // never starts over between cases.
        PumpUntilRequests(sent + c.answers.size());
        const auto requests = ListRequests();
        ASSERT_EQ(requests.size() - before, c.answers.size());
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(requests[before + i].at("page"), std::to_string(i + 1));
            EXPECT_EQ(requests[before + i].at("limit"), "10");
        }
        EXPECT_EQ(CardIds(), Range(1, c.cards));
        EXPECT_EQ(home_->noTournamentText->ActiveSelf(), c.cards == 0);
    }
}

TEST_F(HomeScreenTest, AFreshFetchDuringAPageWaitsAndTheStaleAnswerAddsNothing) {
    struct Case {
        const char* name;
        // The page answered late, while the filter changes.
        int latePage;
    };
    const Case cases[] = {{"during the first page", 1}, {"during a later page", 2}};
    server_.SetDefaultReply(ListReply(1, 0, 0));
    Open();
    PumpUntilRequests(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t sent = server_.RequestCount();
        // Clears the filter left by the previous case. This fetch must finish before anything is
        // scripted, or it would take the first scripted answer.
        home_->OnFilterSelected({}, {});
        PumpUntilRequests(sent + 1);
        const std::size_t before = ListRequests().size();
        if (c.latePage == 2) server_.Script(ListReply(1, 10, 25));
        // This answer is held for 400 ms, which leaves time to change the filter while the page is
        // under way. It carries ids 1 to 10 as a first page and 11 to 20 as a second.
        server_.Script(ListReply(c.latePage == 2 ? 11 : 1, 10, 25, 0, milliseconds(400)));
        server_.Script(ListReply(100, 2, 2));
        home_->InitialiseLeagueData();
        // Waits until the late page's request has reached the server; changing the filter sooner
        // would not test a page in flight.
        PumpUntil([&] { return ListRequests().size() == before + static_cast<std::size_t>(c.latePage); });
        // Both changes arrive while the page is out, so only the second one's filters, "[2]" and
        // "[3]", may be sent.
        home_->OnFilterSelected({2}, {});
        home_->OnFilterSelected({2}, {3});
        EXPECT_TRUE(home_->HasPendingFetch());
        PumpUntilRequests(server_.RequestCount() + 1);

        const auto requests = ListRequests();
        // Counts the pages up to the late one plus a single fresh fetch: before + 2 in the first
        // case, before + 3 in the second.
        ASSERT_EQ(requests.size(), before + c.latePage + 1)
            << "the fresh fetches made while waiting run once";
        EXPECT_EQ(requests.back().at("page"), "1");
        EXPECT_EQ(requests.back().at("tournament_type_filter"), "[2]");
        EXPECT_EQ(requests.back().at("entry_amount_filter"), "[3]");
        EXPECT_EQ(CardIds(), Range(100, 2)) << "the list shows only the latest fetch";
    }
}

TEST_F(HomeScreenTest, AFailedPageKeepsTheCardsAndRunsTheWaitingFetch) {
    server_.Script(ListReply(1, 3, 3));
    Open();
    PumpUntilRequests(1);
    ASSERT_EQ(CardIds(), Range(1, 3));

    server_.Script({500, "down", milliseconds(300)});
    home_->InitialiseLeagueData();
    PumpUntilRequests(2);
    EXPECT_EQ(CardIds(), Range(1, 3)) << "a failure leaves the list as it was";

    // The filter changes while this request is unanswered. It is the third request and fails; the
    // waiting fetch must still follow as the fourth and bring card 50.
    server_.Script({500, "down", milliseconds(300)});
    server_.Script(ListReply(50, 1, 1));
    home_->InitialiseLeagueData();
    home_->OnFilterSelected({1}, {});
    PumpUntilRequests(4);
    EXPECT_EQ(ListRequests().back().at("tournament_type_filter"), "[1]");
    EXPECT_EQ(CardIds(), Range(50, 1));
}

TEST_F(HomeScreenTest, TriggersOfOneEventInOneFrameSendOneRequest) {
    server_.SetDefaultReply(ListReply(1, 2, 2));
    Open();
    PumpUntilRequests(1);
    // No frame runs between the two triggers and both want the same list, so one request has to
    // serve them.
    home_->InitialiseLeagueData();
    home_->joinEvents.OnRegistrationChanged.Invoke();
    PumpUntilRequests(2);
    EXPECT_EQ(ListRequests().size(), 2u);
    EXPECT_EQ(CardIds(), Range(1, 2));
}

TEST_F(HomeScreenTest, RefreshesEveryTwoMinutesOnlyWhileOpen) {
    server_.SetDefaultReply(ListReply(1, 2, 2));
    Open();
    PumpUntilRequests(1);
    const auto gameSeconds = [&](double seconds) {
        // Steps of half a second: 119 seconds are 238 frames. Settle then lets a fetch begun in
        // those frames be answered without more game time.
        for (int i = 0; i < static_cast<int>(seconds * 2); ++i) engine_.Frame(0.5);
        Settle();
    };
    gameSeconds(119);
    EXPECT_EQ(ListRequests().size(), 1u);
    // Brings the time since opening to 120.5 seconds, just past the first refresh; the 120 that
    // follow pass the second.
    gameSeconds(1.5);
    EXPECT_EQ(ListRequests().size(), 2u);
    gameSeconds(120);
    EXPECT_EQ(ListRequests().size(), 3u);

    UI::PageStacker::RemovePage(home_);
    gameSeconds(300);
    EXPECT_EQ(ListRequests().size(), 3u) << "a closed page does not refresh";

    Open();
    PumpUntilRequests(4);
    EXPECT_EQ(ListRequests().size(), 4u) << "opening fetches at once";
    // The two minutes start again from reopening, whatever time went by while the page was closed.
    gameSeconds(120.5);
    EXPECT_EQ(ListRequests().size(), 5u);
}

TEST_F(HomeScreenTest, ACardMadeWhilePausedCountsFromItsOwnStart) {
    server_.SetDefaultReply(ListReply(1, 1, 1));
    Open();
    PumpUntilRequests(1);
    const auto gameSeconds = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 2); ++i) engine_.Frame(0.5);
        Settle();
    };
    // The two-minute refresh replaces the card while the app is in the background.
    engine_.SetApplicationPaused(true);
    // Long enough to pass the refresh at 120 seconds and leave some time for the new card to count
    // down.
    gameSeconds(130.5);
    ASSERT_EQ(ListRequests().size(), 2u);
    ASSERT_EQ(home_->tournamentItems.size(), 1u);
    TournamentItem* card = home_->tournamentItems[0].Get();
    const std::string shown = card->timerLabel->Text();
    // The label reads mm:ss, so "00:21" gives 0 * 60 + 21 = 21 seconds.
    const int left = std::stoi(shown.substr(0, 2)) * 60 + std::stoi(shown.substr(3));
    ASSERT_LT(left, 30) << "the new card counts down in the background";
    engine_.SetApplicationPaused(false);
    gameSeconds(1);
    // Resuming may take off only the second just played: 21 becomes 20. Charging the card for the
    // whole pause would take far more.
    EXPECT_EQ(card->timerLabel->Text(), TournamentItem::FormatCountdown(left - 1))
        << "the seconds before the card was made are no time it missed";
}

TEST_F(HomeScreenTest, PushesUpdateCountsAndACancellationRefetches) {
    server_.Script(ListReply(1, 3, 3));
    Open();
    PumpUntilRequests(1);
    // Only the card with id 2, at index 1, may change; the first keeps the 2 players it was listed
    // with.
    socket_->DispatchMessage(Push(13, {{"tournament_id", 2}, {"joined_player_count", 9}}));
    ASSERT_EQ(home_->tournamentItems.size(), 3u);
    EXPECT_EQ(home_->tournamentItems[1]->playersJoinedLabel->Text(), "9 Players Joined");
    EXPECT_EQ(home_->tournamentItems[0]->playersJoinedLabel->Text(), "2 Players Joined");

    nlohmann::json rest = nlohmann::json::parse(ListReply(1, 3, 3).body);
    auto& cards = rest["data"]["tournament_list"];
    // Index 1 is the cancelled tournament 2, and the total is lowered to match. The answer is
    // queued before the push because the push sets off the fetch.
    cards.erase(1);
    rest["data"]["total_count"] = 2;
    server_.Script({200, rest.dump()});
    socket_->DispatchMessage(Push(10, {{"tournament_id", 2}}));
    PumpUntilRequests(2);
    EXPECT_EQ(CardIds(), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(ListRequests().back().at("page"), "1");
}

TEST_F(HomeScreenTest, AReconnectionRefetchesOnlyWhenSignedIn) {
    struct Case {
        const char* stored;
        std::size_t requests;
    };
    server_.SetDefaultReply(ListReply(1, 1, 1));
    Open();
    PumpUntilRequests(1);
    // Counts carry over from case to case, so the two that must not fetch come first and stay at
    // the opening request; only "True" adds one.
    const Case cases[] = {{nullptr, 1}, {"False", 1}, {"True", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored)
            Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, c.stored);
        else
            Core::SecuredPlayerPrefs::DeleteKey(PlayerPrefsConstants::IS_LOGGEDIN);
        socket_->OnReconnected.Invoke();
        Settle();
        EXPECT_EQ(ListRequests().size(), c.requests);
    }
}

TEST_F(HomeScreenTest, WalletAndJoinedStateFollowTheAnswer) {
    // The list names tournament 2 as joined and its card says so too, so both signs agree.
    nlohmann::json answer = nlohmann::json::parse(ListReply(1, 3, 3, 2).body);
    answer["data"]["tournament_list"][1]["has_joined"] = 1;
    server_.Script({200, answer.dump()});
    std::vector<std::int64_t> joined;
    const auto token =
        home_->joinEvents.OnTournamentJoined.Add([&](std::int64_t id) { joined.push_back(id); });
    Open();
    PumpUntilRequests(1);
    // The handler refers to the local vector, so it must be gone before the test returns.
    home_->joinEvents.OnTournamentJoined.Remove(token);

    // 25.5 + 50 + 10. This label drops the trailing zero that Rupees would write.
    EXPECT_EQ(home_->walletText->Text(), "\u20b985.5");
    EXPECT_TRUE(home_->disabledWallet->ActiveSelf());
    ASSERT_FALSE(joined.empty());
    // Only the last id is checked, which leaves room for earlier invocations.
    EXPECT_EQ(joined.back(), 2);
    using State = TournamentItem::ButtonState;
    ASSERT_EQ(home_->tournamentItems.size(), 3u);
    // The joined card turns red and the others grey. isTournamentJoined is still true on all
    // three: it tells that some tournament is joined, not that this one is.
    EXPECT_EQ(home_->tournamentItems[0]->State(), State::Grey);
    EXPECT_EQ(home_->tournamentItems[1]->State(), State::Red);
    EXPECT_EQ(home_->tournamentItems[2]->State(), State::Grey);
    for (const auto& card : home_->tournamentItems) EXPECT_TRUE(card->isTournamentJoined);
    EXPECT_TRUE(match_.hasJoinedTournament);

    // The push replaces the balance and does not add to it: 50 + 20 + 25.5 = 95.5. UpdateWallet
    // with false then takes 10 off.
    socket_->DispatchMessage(Push(18, {{"amount_added", 50}, {"cash_bonus", 20}, {"total_winnings", 25.5}}));
    EXPECT_EQ(home_->walletText->Text(), "\u20b995.5");
    home_->UpdateWallet(10, false);
    EXPECT_EQ(home_->walletText->Text(), "\u20b985.5");
}

TEST_F(HomeScreenTest, AListWithoutARegistrationClearsTheOneRemembered) {
    // The match ended while the connection was down: the client still thinks it waits for players.
    match_.hasJoinedTournament = true;
    // This answer carries a joined id of 0 and no joined card, which must reset the flag and leave
    // every card orange.
    server_.Script(ListReply(1, 3, 3));
    Open();
    PumpUntilRequests(1);
    EXPECT_FALSE(match_.hasJoinedTournament);
    for (const auto& card : home_->tournamentItems)
        EXPECT_EQ(card->State(), TournamentItem::ButtonState::Orange);
}

}  // namespace
}  // namespace Zorvik::Lobby::Testing
