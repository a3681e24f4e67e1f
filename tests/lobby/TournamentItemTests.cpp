/*
 * Drives one tournament card through a small running engine and reads the result back from its
 * labels, button and counters. The fixture loads two scenes, one with the socket and one with the
 * registration and the card, so a test can reach the card by filling it with a record, by running
 * frames, by a socket message or by a join event. The card, the registration and the tests share
 * `match_` and `joinEvents_`, which is how a cancellation shows up in more than one place. SetData
 * has to come first in a test, because it gives the card the tournament that later steps act on.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/JsonFields.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "gameplay/MatchState.h"
#include "lobby/MainMenuManager.h"
#include "lobby/TournamentItem.h"
#include "lobby/join/TournamentJoinEvents.h"
#include "lobby/join/TournamentRegistration.h"
#include "net/WSSocketManager.h"
#include "support/RecordingEventLog.h"

namespace Zorvik::Lobby {
namespace {

using Networking::TournamentList;
using State = TournamentItem::ButtonState;

// A tournament halfway through its window, 30 s left of 60. The three prizes add up to the pool,
// 18 + 10.8 + 7.2 = 36, and the default id 7 is the one that the joined cases and the pushes refer
// to.
TournamentList Tournament(int type, int id = 7) {
    TournamentList t;
    t.tournament_type = type;
    t.tournament_id = id;
    t.registration_duration = 60;
    t.registration_remaining_time = 30;
    t.entry_amount = 10;
    t.prize_pool = 36;
    t.prize_distribution = {18, 10.8f, 7.2f, 0};
    t.participant_count = 3;
    return t;
}

// Wraps the data as the socket receives it: the event type and the data sit together under
// `socketData`, and the whole is dumped to text because DispatchMessage takes the raw message.
std::string Push(int type, const nlohmann::json& data) {
    return nlohmann::json{{"event_name", "lobby"}, {"socketData", {{"eventType", type}, {"data", data}}}}
        .dump();
}

// The log is declared first, so it is destroyed last, after the engine and everything the scenes
// hold. `match_` and `joinEvents_` stand before the engine for the same reason: the card and the
// registration are built on them.
class TournamentItemTest : public testing::Test {
    Engine::Log log_;

protected:
    // The scene builders only run inside LoadScene, so `socket_` and `card_` are null until both
    // loads are done. That is why the listeners are added at the very end.
    TournamentItemTest() {
        log_.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log_);
        // The socket gets a scene of its own, loaded before the menu. It has to stay alive through
        // the second load, since tests dispatch messages through it afterwards.
        engine_.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            socket_ = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
        });
        engine_.Scenes().RegisterScene("MainMenu", [this](Engine::Scene& scene) {
            // The registration's owner, which a cancellation ends.
            auto* registration = scene.CreateRoot("TournamentRegistration")
                                     ->AddComponent<TournamentRegistration>(match_, joinEvents_, nullptr);
            list_ = scene.CreateRoot("List");
            card_ = BuildTournamentItem(list_, match_, joinEvents_);
            card_->registration = Engine::Ref<TournamentRegistration>(registration);
        });
        engine_.Scenes().LoadScene("Init");
        engine_.Scenes().LoadScene("MainMenu");
        // Counts what the card asks for, so a press can be checked by its request alone, apart
        // from any state change.
        card_->OnJoinRequested.Add([this](TournamentItem&) { ++joinRequests_; });
        card_->OnCancelRequested.Add([this](TournamentItem&) { ++cancelRequests_; });
    }
    // The scenes go while `match_`, `joinEvents_` and the log still exist. The current log is
    // cleared only after that, so that whatever is torn down can still write to it.
    ~TournamentItemTest() override {
        engine_.Scenes().UnloadAll();
        Engine::Log::SetCurrent(nullptr);
    }

    // Runs whole frames of 1/60 s. Adding 0.5 rounds to the nearest count, so 1 s gives 60 frames
    // even if the product lands slightly below 60.
    void Advance(double seconds) {
        for (int frames = static_cast<int>(seconds * 60 + 0.5); frames > 0; --frames) engine_.Frame(1.0 / 60);
    }
    std::string Text(const Engine::Ref<Engine::Label>& label) const {
        return label ? label->Text() : "<none>";
    }
    // False for a missing object as well as for a hidden one, so expecting false does not prove
    // that the object exists.
    bool Shown(const Engine::Ref<Engine::GameObject>& object) const { return object && object->ActiveSelf(); }
    // Calls the handler directly and passes by the button's own click event, which the analytics
    // test invokes instead.
    void Press() { card_->OnClick_JoinButton(); }

    GamePlay::MatchState match_;
    // What the home page would own: every card follows the registration on it.
    TournamentJoinEvents joinEvents_;
    Engine::Engine engine_;
    // These pointers are filled by the scene builders and own nothing; they are not to be used
    // once the scenes are unloaded.
    Networking::WSSocketManager* socket_ = nullptr;
    Engine::GameObject* list_ = nullptr;
    TournamentItem* card_ = nullptr;
    int joinRequests_ = 0;
    int cancelRequests_ = 0;
};

TEST_F(TournamentItemTest, FillShowsTheKindFeePrizesAndRegisteredCount) {
    struct Case {
        int type;
        bool four;
        bool two;
        const char* countLabel;
        bool lastTwo;
    };
    // An unknown kind leaves both ribbons as the card was built (four shown).
    const Case cases[] = {
        {1, true, false, "4 Players/3 Winner", true},
        {2, false, true, "2 Players/1 Winner", false},
        {3, true, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each kind needs a newly built card. On a reused one, kind 3 would show the ribbon left
        // by kind 2 instead of the state the card was built with.
        Engine::GameObject* holder = Engine::GameObject::Create("Holder", list_);
        TournamentItem* item = BuildTournamentItem(holder, match_, joinEvents_);
        item->SetData(Tournament(c.type), 0);
        EXPECT_EQ(Shown(item->fourRibbon), c.four);
        EXPECT_EQ(Shown(item->twoRibbon), c.two);
        // Kind 3 is read through the four player label, which is expected to stay empty.
        const auto& countLabel = c.type == 2 ? item->twoPlayerCountLabel : item->fourPlayerCountLabel;
        EXPECT_EQ(Text(countLabel), c.countLabel);
        EXPECT_EQ(Shown(item->lastTwoPlayerPrizePot), c.lastTwo);
        // The unknown kind has no expected prize lines, and the third prize is checked only for
        // the four player kind.
        if (c.type != 3) {
            EXPECT_EQ(Text(item->playerOneValue), "18 <sprite=0>");
            EXPECT_EQ(Text(item->playerTwoValue), "10.8 <sprite=0>");
        }
        if (c.type == 1) {
            EXPECT_EQ(Text(item->playerThreeValue), "7.2 <sprite=0>");
        }
        EXPECT_EQ(Text(item->prizeLabel), "<sprite=0> 36");
        EXPECT_EQ(Text(item->entryFeeText), "<sprite=0> 10");
        EXPECT_EQ(Text(item->playersJoinedLabel), "3 Players Joined");
        EXPECT_EQ(item->getEntryAmount(), 10);
        EXPECT_EQ(item->gameObject()->Name(), "TournamentItem7");
    }
}

TEST_F(TournamentItemTest, PlayersPlayingShowsOnlyTheServersFigure) {
    TournamentList t = Tournament(1);
    card_->SetData(t, 0);
    ASSERT_TRUE(card_->playingCount);
    EXPECT_FALSE(card_->playingCount->gameObject()->ActiveSelf()) << "no figure from the server, no label";

    t.players_playing = 48;
    card_->SetData(t, 0);
    EXPECT_TRUE(card_->playingCount->gameObject()->ActiveSelf());
    EXPECT_EQ(card_->playingCount->Text(), "48 Players Playing");

    t.players_playing.reset();
    card_->SetData(t, 0);
    EXPECT_FALSE(card_->playingCount->gameObject()->ActiveSelf())
        << "a refill without the figure hides it again";

    // An absent key must decode to an empty optional, not to 0, because the emptiness is what
    // hides the label above.
    const auto decoded = Core::DecodeRecord<TournamentList>(nlohmann::json{{"players_playing", 12}});
    ASSERT_TRUE(decoded && decoded->players_playing);
    EXPECT_EQ(*decoded->players_playing, 12);
    EXPECT_FALSE(Core::DecodeRecord<TournamentList>(nlohmann::json::object())->players_playing);
}

// `has_joined` marks this card as the joined one. Without it a non-zero joined id blocks the card,
// and with both at zero it is open to join. The same card is refilled for each case, so every fill
// must also undo what the one before it showed.
TEST_F(TournamentItemTest, ButtonStateFollowsTheRegistration) {
    struct Case {
        const char* name;
        int hasJoined;
        std::int64_t joinedId;
        State state;
        const char* objectName;
        const char* feeText;
        bool feeGroup;
        bool joinedLine;
    };
    const Case cases[] = {
        {"open", 0, 0, State::Orange, "JoinButton", "<sprite=0> 10", true, false},
        {"another joined", 0, 5, State::Grey, "BlockedButton", "<sprite=0> 10", true, false},
        {"this joined", 1, 7, State::Red, "CancelButton", "CANCEL", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentList t = Tournament(1);
        t.has_joined = c.hasJoined;
        card_->SetData(t, c.joinedId);
        EXPECT_EQ(card_->State(), c.state);
        ASSERT_TRUE(card_->entryBtnImage);
        EXPECT_EQ(card_->entryBtnImage->gameObject()->Name(), c.objectName);
        // Indexed by the state, so the order must match the enum's values: orange 0, grey 1, red
        // 2.
        const Engine::SpritePtr expected[] = {card_->orangeButtonSprite, card_->greyButtonSprite,
                                              card_->redButtonSprite};
        EXPECT_EQ(card_->entryBtnImage->sprite, expected[static_cast<int>(c.state)]);
        EXPECT_EQ(Text(card_->entryFeeText), c.feeText);
        EXPECT_EQ(Shown(card_->entryFee), c.feeGroup);
        EXPECT_EQ(card_->joinedText->gameObject()->ActiveSelf(), c.joinedLine);
    }
    // From here on the checks read what the last case left behind, so the joined case has to stay
    // at the end of the table.
    EXPECT_EQ(Text(card_->joinedText), "Joined <sprite=0> 10");
    ASSERT_TRUE(match_.tournamentInfo);
    EXPECT_EQ(match_.tournamentInfo->tournament_id, 7);
    EXPECT_FLOAT_EQ(match_.tournamentRemainingTime, 30);
}

TEST_F(TournamentItemTest, PressesJoinOnlyWhileNothingIsJoinedAndCancelOnlyTheJoinedCard) {
    card_->SetData(Tournament(1), 0);
    Press();
    EXPECT_EQ(joinRequests_, 1);

    joinEvents_.OnTournamentJoined.Invoke(9);
    // The flag means that some tournament is joined, not necessarily this one; only the grey or
    // red state tells the two apart.
    EXPECT_TRUE(card_->isTournamentJoined);
    EXPECT_EQ(card_->State(), State::Grey) << "another tournament is joined";
    Press();
    EXPECT_EQ(joinRequests_, 1);
    EXPECT_EQ(cancelRequests_, 0);

    card_->OnTournamentItemDataUpdated(true);
    EXPECT_EQ(card_->State(), State::Red);
    EXPECT_EQ(Text(card_->entryFeeText), "CANCEL");
    Press();
    EXPECT_EQ(cancelRequests_, 1);
    EXPECT_EQ(joinRequests_, 1);

    // The fee comes back without the space after the icon that SetData writes, and the comparison
    // is exact.
    card_->OnTournamentItemDataUpdated(false);
    EXPECT_EQ(Text(card_->entryFeeText), "<sprite=0>10");
}

// A negative id stands for a join that failed, so the card stays orange and the next press asks to
// join again.
TEST_F(TournamentItemTest, JoinedStateOfAFailedJoinChangesNothing) {
    card_->SetData(Tournament(1), 0);
    joinEvents_.OnTournamentJoined.Invoke(-1);
    EXPECT_FALSE(card_->isTournamentJoined);
    EXPECT_EQ(card_->State(), State::Orange);
    Press();
    EXPECT_EQ(joinRequests_, 1);
}

TEST_F(TournamentItemTest, CountdownTicksAndStartsTheNextWindowAtZero) {
    TournamentList t = Tournament(1);
    t.registration_remaining_time = 3;
    card_->SetData(t, 0);
    // The first frame already takes one second off, 3 to 2; after that a step takes a full second
    // of frames. Zero stays on screen for its own second with the old count, and the step after it
    // starts the 60 s window at 59.
    engine_.Frame(1.0 / 60);
    EXPECT_EQ(Text(card_->timerLabel), "00:02");
    Advance(1);
    EXPECT_EQ(Text(card_->timerLabel), "00:01");
    Advance(1);
    EXPECT_EQ(Text(card_->timerLabel), "00:00");
    EXPECT_EQ(Text(card_->playersJoinedLabel), "3 Players Joined");
    Advance(1);
    EXPECT_EQ(Text(card_->playersJoinedLabel), "0 Players Joined") << "a new window starts empty";
    EXPECT_EQ(Text(card_->timerLabel), "00:59");
    EXPECT_FLOAT_EQ(card_->remainingTime, 59);
    EXPECT_EQ(TournamentItem::FormatCountdown(605), "10:05");
}

// The third case by the same sum: 6 drops to 5 on the first frame, 5 - 130 = -125, the remainder
// by 60 is -5, so 55 s are left and the next step shows 00:54.
TEST_F(TournamentItemTest, TimeInTheBackgroundIsTakenOffAndAnEndedWindowRollsOver) {
    struct Case {
        int remaining;
        double background;
        bool framesRun;  // a desktop window without focus keeps drawing; a phone in the background does not
        const char* next;
    };
    // 5 - 65 = -60 rolls into the running window: 60 + (-60 mod 60) = 60, shown after one more step as
    // 00:59. The second the card was waiting is part of the 65 s, not one more.
    const Case cases[] = {{6, 65, false, "00:59"},
                          {30, 10, false, "00:19"},
                          {6, 130, false, "00:54"},
                          {30, 10, true, "00:18"},
                          {6, 65, true, "00:59"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.background << (c.framesRun ? " with frames" : " without frames"));
        TournamentList t = Tournament(1);
        t.registration_remaining_time = c.remaining;
        card_->SetData(t, 0);
        engine_.Frame(1.0 / 60);
        ASSERT_EQ(Text(card_->timerLabel), TournamentItem::FormatCountdown(c.remaining - 1));
        engine_.SetApplicationPaused(true);
        // Both branches let the same time pass while paused. Advancing the clock alone leaves the
        // card to catch up on resume, while running frames also gives it the chance to count, and
        // the same seconds must not be taken off twice.
        if (c.framesRun)
            Advance(c.background);
        else
            engine_.Clock().Advance(c.background);
        engine_.SetApplicationPaused(false);
        Advance(1.0);
        EXPECT_EQ(Text(card_->timerLabel), c.next);
    }
}

// With no length there is no next window to roll into, so the countdown goes from 1 to 0 and stays
// there for the remaining seconds.
TEST_F(TournamentItemTest, AWindowOfZeroLengthStopsAtZero) {
    TournamentList t = Tournament(1);
    t.registration_duration = 0;
    t.registration_remaining_time = 1;
    card_->SetData(t, 0);
    Advance(3);
    EXPECT_EQ(Text(card_->timerLabel), "00:00");
}

TEST_F(TournamentItemTest, PushesUpdateOnlyTheirOwnTournament) {
    TournamentList t = Tournament(1);
    // Starts as the joined card, so that the push of type 10 further down has a joined state to
    // clear.
    t.has_joined = 1;
    card_->SetData(t, 7);
    socket_->DispatchMessage(Push(13, {{"tournament_id", 8}, {"joined_player_count", 40}}));
    EXPECT_EQ(Text(card_->playersJoinedLabel), "3 Players Joined");
    socket_->DispatchMessage(Push(13, {{"tournament_id", 7}, {"joined_player_count", "many"}}));
    EXPECT_EQ(Text(card_->playersJoinedLabel), "3 Players Joined") << "an unreadable count is ignored";
    socket_->DispatchMessage(Push(13, {{"tournament_id", 7}, {"joined_player_count", 4}}));
    EXPECT_EQ(Text(card_->playersJoinedLabel), "4 Players Joined");

    ASSERT_TRUE(card_->isTournamentJoined);
    // The push alone ends the join: the button shows the fee again, and both the card and the
    // shared match state drop their flags.
    socket_->DispatchMessage(Push(10, {{"tournament_id", 7}}));
    EXPECT_EQ(Text(card_->entryFeeText), "<sprite=0> 10");
    EXPECT_FALSE(card_->isTournamentJoined);
    EXPECT_FALSE(match_.hasJoinedTournament);
}

TEST_F(TournamentItemTest, JoiningFromTheCardReportsItsKindAndTournament) {
    const struct {
        int type;
        const char* key;
    } cases[] = {{1, "four_player_rupee_value"}, {2, "two_player_rupee_value"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Ids 31 and 32 differ between the passes, so a value left over from the first cannot
        // satisfy the second.
        card_->SetData(Tournament(c.type, 30 + c.type), 0);
        // Has to exist before the click to record it, and is made anew in each pass so that
        // exactly one event of each name is expected.
        const Testing::RecordedAnalytics analytics;
        card_->entryButton->OnClick.Invoke();
        const auto kind = analytics.Indexes("tournament_type");
        ASSERT_EQ(kind.size(), 1u);
        EXPECT_EQ(analytics.log.Param(kind[0], c.key), "10");
        const auto played = analytics.Indexes("most_played_tournament");
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(analytics.log.Param(played[0], "most_played_tournament_id"), std::to_string(30 + c.type));
    }
}

// The second click must restore both the panel and the arrow, which shows that the handler toggles
// rather than only opens.
TEST_F(TournamentItemTest, PrizeSplitOpensAndClosesWithTheArrow) {
    card_->SetData(Tournament(1), 0);
    ASSERT_FALSE(card_->subPanel->ActiveSelf());
    card_->OnDropDownClicked();
    EXPECT_TRUE(card_->subPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(card_->dropArrow->Rect().rotation, 180);
    card_->OnDropDownClicked();
    EXPECT_FALSE(card_->subPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(card_->dropArrow->Rect().rotation, 0);
}

}  // namespace
}  // namespace Zorvik::Lobby
