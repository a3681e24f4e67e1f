/*
 * Follows a tournament registration through the lobby's own popups: confirming the fee, the
 * server's answer, withdrawing, and a cancellation by the server. Tests press buttons by their
 * scene path, the join pieces send their requests to the scripted server, and the outcome is read
 * from the visible popups, match_ and the events recorded by the fixture. A reply has to be
 * scripted before the tap that sends its request. The second fixture covers cancellations pushed
 * over the socket, where a room id in the message decides between the general popup and the
 * lobby's panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/JoinTestFixture.h"
#include "lobby/MainMenuManager.h"
#include "lobby/join/CancelledMatchNotice.h"
#include "lobby/join/JoinLeagueConfirmationPopup.h"
#include "lobby/join/JoinPages.h"
#include "lobby/join/JoinPopups.h"
#include "lobby/join/TournamentJoinEvents.h"
#include "lobby/join/TournamentRegistration.h"
#include "net/TournamentData.h"
#include "ui/GenericPopup.h"

namespace Zorvik::Lobby {
namespace {

using UI::PageStacker;

// Names tournament 7, the one Tournament() describes.
constexpr const char* Success = R"({"responseCode":100001,"data":{"tournament_id":7,"has_joined":1}})";

// The fee of 25 is the figure the confirmation has to show.
Networking::TournamentList Tournament() {
    Networking::TournamentList tournament;
    tournament.tournament_id = 7;
    tournament.entry_amount = 25;
    tournament.registration_remaining_time = 40;
    return tournament;
}

// The lobby's join pieces with the main-menu controller, and a record of what the flow announced.
class JoinTest : public Testing::LobbyTest {
protected:
    JoinTest() {
        // The destructor removes these by index, so the order here and there must match.
        tokens_ = {joinEvents_.OnTournamentJoined.Add([this](std::int64_t id) { joined_.push_back(id); }),
                   joinEvents_.OnTournamentJoinProcessInitiated.Add(
                       [this](bool started) { process_.push_back(started); }),
                   joinEvents_.OnRegistrationChanged.Add([this] { ++listRefreshes_; }),
                   joinEvents_.OnCancelTournament.Add([this] { ++cancelled_; })};
        scene_ = LoadScene("MainMenu", [this](Engine::Scene& menu) {
            // Made before the join pages, because the confirmation and the registration are both
            // given a reference to it.
            auto* manager = menu.CreateRoot("MainMenuManager")
                                ->AddComponent<MainMenuManager>(playerSettings_, wallet_, lobbyProgress_,
                                                                signIn_, match_, session_);
            manager->overlays = overlays_;
            manager->rest = restManager_;
            pages_ = BuildJoinPages(menu, match_, overlays_, nullptr, joinEvents_, {}, restManager_);
            pages_.confirmation->mainMenu = Engine::Ref<MainMenuManager>(manager);
            pages_.registration->mainMenu = Engine::Ref<MainMenuManager>(manager);
        });
    }
    // The handlers capture this, while joinEvents_ belongs to the base class and is still alive
    // here.
    ~JoinTest() override {
        joinEvents_.OnTournamentJoined.Remove(tokens_[0]);
        joinEvents_.OnTournamentJoinProcessInitiated.Remove(tokens_[1]);
        joinEvents_.OnRegistrationChanged.Remove(tokens_[2]);
        joinEvents_.OnCancelTournament.Remove(tokens_[3]);
    }

    // The visible part is the "Popup" child. ActiveInHierarchy also takes the parents into
    // account, and a path that does not exist reads as not shown.
    bool Shown(const char* root) const {
        const Engine::GameObject* popup = scene_->Find(std::string(root) + "/Popup");
        return popup && popup->ActiveInHierarchy();
    }
    // Refuses a button the player could not see. A failed ASSERT leaves only this helper, so the
    // test itself runs on after it. The click handlers run inside the call, without waiting for a
    // frame.
    void Tap(const char* path) {
        Engine::GameObject* object = scene_->Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->ActiveInHierarchy()) << path;
        object->GetComponent<Engine::Button>()->OnClick.Invoke();
    }
    // Returns with the request still on its way; results_ gets its entry once the answer has been
    // handled in a later frame.
    void OpenAndConfirm() {
        ASSERT_NE(pages_.confirmation, nullptr);
        pages_.confirmation->Open(Tournament(), [this](bool ok) { results_.push_back(ok); });
        Frames(1);
        Tap("JoinLeagueConfirmationPopup/Popup/Panel/ConfirmButton");
    }

    // Before the scene: its listeners register with the socket as they are made.
    Testing::FakeSocket socket_;
    Engine::Scene* scene_ = nullptr;
    std::vector<Engine::EventToken> tokens_;
    // The tournament's id for an accepted join, -1 for a refused one.
    std::vector<std::int64_t> joined_;
    // True when the join process begins, false when it ends, whatever the outcome.
    std::vector<bool> process_;
    std::vector<bool> results_;
    int listRefreshes_ = 0;
    int cancelled_ = 0;
    JoinPages pages_;
};

// Going back announces the end of the process but never calls the callback, so a caller of Open
// must not count on an answer.
TEST_F(JoinTest, ConfirmationShowsTheFeeAndBackWithdrawsWithoutARequest) {
    auto* popup = pages_.confirmation;
    ASSERT_NE(popup, nullptr);
    popup->Open(Tournament(), [this](bool ok) { results_.push_back(ok); });
    Frames(1);
    ASSERT_TRUE(Shown("JoinLeagueConfirmationPopup"));
    // Nothing is deducted from the fee, so the amount to pay is the same 25.
    EXPECT_EQ(popup->entryFeeText->Text(), "<sprite=0> 25");
    EXPECT_EQ(popup->toPayAmountText->Text(), "<sprite=0> 25");

    Tap("JoinLeagueConfirmationPopup/Popup/Panel/BackButton");
    Frames(3);
    EXPECT_FALSE(Shown("JoinLeagueConfirmationPopup"));
    EXPECT_EQ(process_, (std::vector<bool>{true, false}));
    EXPECT_EQ(RequestsTo("tournament/join"), 0u);
    EXPECT_TRUE(results_.empty());
}

TEST_F(JoinTest, AcceptedJoinRegistersTellsTheCardAndReloadsTheWallet) {
    // One scripted reply for the join; the reload that follows gets the default reply.
    server_.Script({200, Success});
    OpenAndConfirm();
    // The popup closes with the tap itself; no frame has run and no answer has been handled yet.
    EXPECT_FALSE(Shown("JoinLeagueConfirmationPopup"));
    PumpUntil([this] { return !results_.empty(); });
    // The first request is the join, the second the reload of the user data.
    PumpUntilRequests(2);

    const std::string join = RequestTo("tournament/join");
    ASSERT_FALSE(join.empty());
    // rfind with position 0 can match only at the very start, so this checks that the request line
    // begins with POST.
    EXPECT_EQ(join.rfind("POST", 0), 0u);
    EXPECT_NE(join.find("tournament_id"), std::string::npos);
    EXPECT_NE(join.find('7'), std::string::npos);
    EXPECT_EQ(results_, (std::vector<bool>{true}));
    EXPECT_EQ(joined_, (std::vector<std::int64_t>{7}));
    EXPECT_EQ(process_, (std::vector<bool>{true, false}));
    EXPECT_TRUE(match_.hasJoinedTournament);
    ASSERT_NE(match_.tournamentInfo, nullptr);
    EXPECT_EQ(match_.tournamentInfo->tournament_id, 7);
    EXPECT_EQ(RequestsTo("user/master/data"), 1u) << "the wallet figures are reloaded";
    EXPECT_EQ(listRefreshes_, 1);
}

TEST_F(JoinTest, RefusedJoinResetsTheCardAndOnlyLowBalanceOpensItsPopup) {
    struct Case {
        int code;
        bool lowBalancePopup;
        bool serverErrorPopup;
    };
    // Code 1017 opens the low-balance popup and leaves the general one closed; 1003 does the
    // reverse.
    for (const Case c : {Case{1017, true, false}, Case{1003, false, true}}) {
        SCOPED_TRACE(c.code);
        // Both cases share one fixture, so the records are emptied for the exact comparisons
        // below.
        results_.clear();
        joined_.clear();
        process_.clear();
        listRefreshes_ = 0;
        match_.hasJoinedTournament = false;
        // Puts the code between two raw strings, giving for the first case
        // {"responseCode":1017,"responseMessage":"Not possible","data":null}.
        server_.Script({200, R"({"responseCode":)" + std::to_string(c.code) +
                                 R"(,"responseMessage":"Not possible","data":null})"});
        OpenAndConfirm();
        PumpUntil([this] { return !results_.empty(); });
        Frames(2);
        EXPECT_EQ(results_, (std::vector<bool>{false}));
        // A refusal is announced as well, with -1 in place of the id, so that a card waiting for
        // its result can be reset.
        EXPECT_EQ(joined_, (std::vector<std::int64_t>{-1}));
        EXPECT_EQ(process_, (std::vector<bool>{true, false}));
        EXPECT_EQ(listRefreshes_, 1);
        EXPECT_FALSE(match_.hasJoinedTournament);
        EXPECT_EQ(Shown("LowWalletBalancePopup"), c.lowBalancePopup);
        EXPECT_EQ(overlays_.popup->IsShowing(), c.serverErrorPopup);
        // Tap fails on a hidden button, so this popup is closed only in the case that opened it.
        if (c.lowBalancePopup) Tap("LowWalletBalancePopup/Popup/Panel/CloseButton");
        overlays_.popup->DeactivatePopup();
        Frames(1);
    }
    EXPECT_EQ(RequestsTo("user/master/data"), 0u) << "a refused join changes no wallet figure";
}

TEST_F(JoinTest, LowBalanceConfirmAsksForTheWalletAndCloses) {
    int walletRequests = 0;
    auto* lowBalance = scene_->Find("LowWalletBalancePopup")->GetComponent<LowWalletBalancePopup>();
    // The handler writes to a local variable, while the popup lives until the fixture is torn
    // down. It is therefore removed before the test ends.
    const auto token = lowBalance->OnOpenWallet.Add([&] { ++walletRequests; });
    server_.Script({200, R"({"responseCode":1017,"responseMessage":"Low balance","data":null})"});
    OpenAndConfirm();
    PumpUntil([this] { return Shown("LowWalletBalancePopup"); });
    Tap("LowWalletBalancePopup/Popup/Panel/ConfirmButton");
    Frames(1);
    lowBalance->OnOpenWallet.Remove(token);
    EXPECT_EQ(walletRequests, 1);
    EXPECT_FALSE(Shown("LowWalletBalancePopup"));
}

TEST_F(JoinTest, PlayerWithdrawsAfterConfirmingAndAFailureKeepsTheRegistration) {
    struct Case {
        const char* answer;
        bool withdrawn;
    };
    // The failure has to come first: cancelled_ is never reset and is expected to be 0 and then 1.
    // A failure leaves the question open and the player registered, while a success replaces it
    // with the notice that the withdrawal is done.
    for (const Case c : {Case{R"({"responseCode":1009,"responseMessage":"No","data":null})", false},
                         Case{R"({"responseCode":100001,"data":{"tournament_id":7}})", true}}) {
        SCOPED_TRACE(c.answer);
        match_.hasJoinedTournament = true;
        // The log keeps the requests of the earlier case, so the check is for one more than
        // before.
        const std::size_t before = RequestsTo("tournament/cancel");
        pages_.registration->OpenCancelPopup();
        Frames(1);
        ASSERT_TRUE(Shown("CancelTournamentPopup"));
        server_.Script({200, c.answer});
        Tap("CancelTournamentPopup/Popup/Panel/ConfirmButton");
        PumpUntilRequests(server_.RequestCount() + 1);
        EXPECT_EQ(RequestsTo("tournament/cancel"), before + 1);
        EXPECT_EQ(match_.hasJoinedTournament, !c.withdrawn);
        EXPECT_EQ(Shown("CanceledTournamentPopup"), c.withdrawn);
        EXPECT_EQ(Shown("CancelTournamentPopup"), !c.withdrawn);
        EXPECT_EQ(cancelled_, c.withdrawn ? 1 : 0);
        overlays_.popup->DeactivatePopup();
        // After a failure the question is still on screen and would otherwise stay open into the
        // next case.
        if (!c.withdrawn) Tap("CancelTournamentPopup/Popup/Panel/CloseButton");
    }
    EXPECT_EQ(RequestsTo("user/master/data"), 0u) << "the reload waits for the popup to close";
    // The notice left open by the second case: closing it is what sends the reload.
    Tap("CanceledTournamentPopup/Popup/Panel/ConfirmButton");
    PumpUntilRequests(server_.RequestCount() + 1);
    EXPECT_EQ(RequestsTo("user/master/data"), 1u);
    EXPECT_FALSE(Shown("CanceledTournamentPopup"));
}

// Here the server ends the registration, not the player. The push alone clears the registration
// and refreshes the list; the reload of the user data waits until the panel is confirmed.
TEST_F(JoinTest, ServerCancellationOpensItsPanelAndFreesTheCards) {
    match_.hasJoinedTournament = true;
    // Carries no room_id, which marks a tournament cancelled before any match began.
    socket_.Push(Networking::SocketResponseGameEventType::TournamentCancel, {{"tournament_id", 7}});
    Frames(1);
    EXPECT_FALSE(match_.hasJoinedTournament);
    EXPECT_TRUE(Shown("TournamentCancelledPanel"));
    EXPECT_EQ(listRefreshes_, 1);
    Tap("TournamentCancelledPanel/Popup/Panel/ConfirmButton");
    PumpUntilRequests(1);
    EXPECT_FALSE(Shown("TournamentCancelledPanel"));
    EXPECT_EQ(RequestsTo("user/master/data"), 1u);
}

// "Init" with the lost-match notice; the lobby is loaded only when a test asks for it, as after a match.
class CancelledMatchNoticeTest : public Testing::LobbyTest {
protected:
    CancelledMatchNoticeTest() {
        // Placed in "Init" beside the popup it uses, so it hears pushes with or without a lobby
        // scene.
        engine_.Scenes()
            .GetSceneByName("Init")
            ->CreateRoot("CancelledMatchNotice")
            ->AddComponent<CancelledMatchNotice>()
            ->popup = overlays_.popup;
    }

    // False as long as no lobby has been loaded.
    bool PanelShown(const char* root) const {
        const Engine::GameObject* popup = lobby_ ? lobby_->Find(std::string(root) + "/Popup") : nullptr;
        return popup && popup->ActiveInHierarchy();
    }
    UI::GenericPopup& Popup() const { return *overlays_.popup; }

    // Before the notice: its listeners register with the socket as they are made.
    Testing::FakeSocket socket_;
    Engine::Scene* lobby_ = nullptr;
};

TEST_F(CancelledMatchNoticeTest, ALostMatchIsToldWhereverThePlayerIsAndACancelledRegistrationKeepsItsPanel) {
    // The room_id tells that a match was already under way.
    const nlohmann::json lostMatch{{"tournament_id", 7}, {"room_id", 3}};
    match_.hasJoinedTournament = true;
    // There is no lobby yet, so the notice alone can react.
    socket_.Push(Networking::SocketResponseGameEventType::TournamentCancel, lostMatch);
    Frames(1);
    ASSERT_TRUE(Popup().IsShowing()) << "the word comes while the match scene is still up";
    EXPECT_EQ(Popup().title->Text(), CancelledMatchNotice::TitleEnglish);
    EXPECT_EQ(Popup().content->Text(), CancelledMatchNotice::MessageEnglish);
    Popup().okayButton->OnClick.Invoke();
    EXPECT_FALSE(Popup().IsShowing());

    lobby_ = LoadScene("MainMenu", [this](Engine::Scene& menu) {
        BuildJoinPages(menu, match_, overlays_, nullptr, joinEvents_, {}, restManager_);
    });
    // The lobby's join pages now listen for the same event. Of the two listeners only the notice
    // may answer a message with a room.
    socket_.Push(Networking::SocketResponseGameEventType::TournamentCancel, lostMatch);
    Frames(1);
    EXPECT_TRUE(Popup().IsShowing());
    EXPECT_FALSE(PanelShown("TournamentCancelledPanel"))
        << "a lost match is not a tournament short of players";
    Popup().okayButton->OnClick.Invoke();

    // Without the room the roles swap: the notice keeps quiet and the lobby opens its panel.
    socket_.Push(Networking::SocketResponseGameEventType::TournamentCancel, {{"tournament_id", 7}});
    Frames(1);
    EXPECT_FALSE(Popup().IsShowing());
    EXPECT_TRUE(PanelShown("TournamentCancelledPanel"));
}

}  // namespace
}  // namespace Zorvik::Lobby
