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

constexpr const char* Success = R"({"responseCode":100001,"data":{"tournament_id":7,"has_joined":1}})";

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
        tokens = {joinEvents.OnTournamentJoined.Add([this](std::int64_t id) { joined.push_back(id); }),
                  joinEvents.OnTournamentJoinProcessInitiated.Add(
                      [this](bool started) { process.push_back(started); }),
                  joinEvents.OnRegistrationChanged.Add([this] { ++listRefreshes; }),
                  joinEvents.OnCancelTournament.Add([this] { ++cancelled; })};
        scene = LoadScene("MainMenu", [this](Engine::Scene& menu) {
            auto* manager = menu.CreateRoot("MainMenuManager")
                                ->AddComponent<MainMenuManager>(playerSettings, wallet, lobbyProgress, signIn,
                                                                match, session);
            manager->overlays = overlays;
            manager->rest = restManager;
            pages = BuildJoinPages(menu, match, overlays, nullptr, joinEvents, {}, restManager);
            pages.confirmation->mainMenu = Engine::Ref<MainMenuManager>(manager);
            pages.registration->mainMenu = Engine::Ref<MainMenuManager>(manager);
        });
    }
    ~JoinTest() override {
        joinEvents.OnTournamentJoined.Remove(tokens[0]);
        joinEvents.OnTournamentJoinProcessInitiated.Remove(tokens[1]);
        joinEvents.OnRegistrationChanged.Remove(tokens[2]);
        joinEvents.OnCancelTournament.Remove(tokens[3]);
    }

    bool Shown(const char* root) const {
        const Engine::GameObject* popup = scene->Find(std::string(root) + "/Popup");
        return popup && popup->ActiveInHierarchy();
    }
    void Tap(const char* path) {
        Engine::GameObject* object = scene->Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->ActiveInHierarchy()) << path;
        object->GetComponent<Engine::Button>()->onClick.Invoke();
    }
    void OpenAndConfirm() {
        ASSERT_NE(pages.confirmation, nullptr);
        pages.confirmation->Open(Tournament(), [this](bool ok) { results.push_back(ok); });
        Frames(1);
        Tap("JoinLeagueConfirmationPopup/Popup/Panel/ConfirmButton");
    }

    // Before the scene: its listeners register with the socket as they are made.
    Testing::FakeSocket socket;
    Engine::Scene* scene = nullptr;
    std::vector<Engine::EventToken> tokens;
    std::vector<std::int64_t> joined;
    std::vector<bool> process;
    std::vector<bool> results;
    int listRefreshes = 0;
    int cancelled = 0;
    JoinPages pages;
};

TEST_F(JoinTest, ConfirmationShowsTheFeeAndBackWithdrawsWithoutARequest) {
    auto* popup = pages.confirmation;
    ASSERT_NE(popup, nullptr);
    popup->Open(Tournament(), [this](bool ok) { results.push_back(ok); });
    Frames(1);
    ASSERT_TRUE(Shown("JoinLeagueConfirmationPopup"));
    EXPECT_EQ(popup->entryFeeText->Text(), "<sprite=0> 25");
    EXPECT_EQ(popup->toPayAmountText->Text(), "<sprite=0> 25");

    Tap("JoinLeagueConfirmationPopup/Popup/Panel/BackButton");
    Frames(3);
    EXPECT_FALSE(Shown("JoinLeagueConfirmationPopup"));
    EXPECT_EQ(process, (std::vector<bool>{true, false}));
    EXPECT_EQ(RequestsTo("tournament/join"), 0u);
    EXPECT_TRUE(results.empty());
}

TEST_F(JoinTest, AcceptedJoinRegistersTellsTheCardAndReloadsTheWallet) {
    server.Script({200, Success});
    OpenAndConfirm();
    EXPECT_FALSE(Shown("JoinLeagueConfirmationPopup"));
    PumpUntil([this] { return !results.empty(); });
    PumpUntilRequests(2);

    const std::string join = RequestTo("tournament/join");
    ASSERT_FALSE(join.empty());
    EXPECT_EQ(join.rfind("POST", 0), 0u);
    EXPECT_NE(join.find("tournament_id"), std::string::npos);
    EXPECT_NE(join.find('7'), std::string::npos);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(joined, (std::vector<std::int64_t>{7}));
    EXPECT_EQ(process, (std::vector<bool>{true, false}));
    EXPECT_TRUE(match.hasJoinedTournament);
    ASSERT_NE(match.tournamentInfo, nullptr);
    EXPECT_EQ(match.tournamentInfo->tournament_id, 7);
    EXPECT_EQ(RequestsTo("user/master/data"), 1u) << "the wallet figures are reloaded";
    EXPECT_EQ(listRefreshes, 1);
}

TEST_F(JoinTest, RefusedJoinResetsTheCardAndOnlyLowBalanceOpensItsPopup) {
    struct Case {
        int code;
        bool lowBalancePopup;
        bool serverErrorPopup;
    };
    for (const Case c : {Case{1017, true, false}, Case{1003, false, true}}) {
        SCOPED_TRACE(c.code);
        results.clear();
        joined.clear();
        process.clear();
        listRefreshes = 0;
        match.hasJoinedTournament = false;
        server.Script({200, R"({"responseCode":)" + std::to_string(c.code) +
                                R"(,"responseMessage":"Not possible","data":null})"});
        OpenAndConfirm();
        PumpUntil([this] { return !results.empty(); });
        Frames(2);
        EXPECT_EQ(results, (std::vector<bool>{false}));
        EXPECT_EQ(joined, (std::vector<std::int64_t>{-1}));
        EXPECT_EQ(process, (std::vector<bool>{true, false}));
        EXPECT_EQ(listRefreshes, 1);
        EXPECT_FALSE(match.hasJoinedTournament);
        EXPECT_EQ(Shown("LowWalletBalancePopup"), c.lowBalancePopup);
        EXPECT_EQ(overlays.popup->IsShowing(), c.serverErrorPopup);
        if (c.lowBalancePopup) Tap("LowWalletBalancePopup/Popup/Panel/CloseButton");
        overlays.popup->DeactivatePopup();
        Frames(1);
    }
    EXPECT_EQ(RequestsTo("user/master/data"), 0u) << "a refused join changes no wallet figure";
}

TEST_F(JoinTest, LowBalanceConfirmAsksForTheWalletAndCloses) {
    int walletRequests = 0;
    auto* lowBalance = scene->Find("LowWalletBalancePopup")->GetComponent<LowWalletBalancePopup>();
    const auto token = lowBalance->OnOpenWallet.Add([&] { ++walletRequests; });
    server.Script({200, R"({"responseCode":1017,"responseMessage":"Low balance","data":null})"});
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
    for (const Case c : {Case{R"({"responseCode":1009,"responseMessage":"No","data":null})", false},
                         Case{R"({"responseCode":100001,"data":{"tournament_id":7}})", true}}) {
        SCOPED_TRACE(c.answer);
        match.hasJoinedTournament = true;
        const std::size_t before = RequestsTo("tournament/cancel");
        pages.registration->OpenCancelPopup();
        Frames(1);
        ASSERT_TRUE(Shown("CancelTournamentPopup"));
        server.Script({200, c.answer});
        Tap("CancelTournamentPopup/Popup/Panel/ConfirmButton");
        PumpUntilRequests(server.RequestCount() + 1);
        EXPECT_EQ(RequestsTo("tournament/cancel"), before + 1);
        EXPECT_EQ(match.hasJoinedTournament, !c.withdrawn);
        EXPECT_EQ(Shown("CanceledTournamentPopup"), c.withdrawn);
        EXPECT_EQ(Shown("CancelTournamentPopup"), !c.withdrawn);
        EXPECT_EQ(cancelled, c.withdrawn ? 1 : 0);
        overlays.popup->DeactivatePopup();
        if (!c.withdrawn) Tap("CancelTournamentPopup/Popup/Panel/CloseButton");
    }
    EXPECT_EQ(RequestsTo("user/master/data"), 0u) << "the reload waits for the popup to close";
    Tap("CanceledTournamentPopup/Popup/Panel/ConfirmButton");
    PumpUntilRequests(server.RequestCount() + 1);
    EXPECT_EQ(RequestsTo("user/master/data"), 1u);
    EXPECT_FALSE(Shown("CanceledTournamentPopup"));
}

TEST_F(JoinTest, ServerCancellationOpensItsPanelAndFreesTheCards) {
    match.hasJoinedTournament = true;
    socket.Push(Networking::SocketResponseGameEventType::TournamentCancel, {{"tournament_id", 7}});
    Frames(1);
    EXPECT_FALSE(match.hasJoinedTournament);
    EXPECT_TRUE(Shown("TournamentCancelledPanel"));
    EXPECT_EQ(listRefreshes, 1);
    Tap("TournamentCancelledPanel/Popup/Panel/ConfirmButton");
    PumpUntilRequests(1);
    EXPECT_FALSE(Shown("TournamentCancelledPanel"));
    EXPECT_EQ(RequestsTo("user/master/data"), 1u);
}

// "Init" with the lost-match notice; the lobby is loaded only when a test asks for it, as after a match.
class CancelledMatchNoticeTest : public Testing::LobbyTest {
protected:
    CancelledMatchNoticeTest() {
        engine.Scenes()
            .GetSceneByName("Init")
            ->CreateRoot("CancelledMatchNotice")
            ->AddComponent<CancelledMatchNotice>()
            ->popup = overlays.popup;
    }

    bool PanelShown(const char* root) const {
        const Engine::GameObject* popup = lobby ? lobby->Find(std::string(root) + "/Popup") : nullptr;
        return popup && popup->ActiveInHierarchy();
    }
    UI::GenericPopup& Popup() const { return *overlays.popup; }

    // Before the notice: its listeners register with the socket as they are made.
    Testing::FakeSocket socket;
    Engine::Scene* lobby = nullptr;
};

TEST_F(CancelledMatchNoticeTest, ALostMatchIsToldWhereverThePlayerIsAndACancelledRegistrationKeepsItsPanel) {
    const nlohmann::json lostMatch{{"tournament_id", 7}, {"room_id", 3}};
    match.hasJoinedTournament = true;
    socket.Push(Networking::SocketResponseGameEventType::TournamentCancel, lostMatch);
    Frames(1);
    ASSERT_TRUE(Popup().IsShowing()) << "the word comes while the match scene is still up";
    EXPECT_EQ(Popup().title->Text(), CancelledMatchNotice::TitleEnglish);
    EXPECT_EQ(Popup().content->Text(), CancelledMatchNotice::MessageEnglish);
    Popup().okayButton->onClick.Invoke();
    EXPECT_FALSE(Popup().IsShowing());

    lobby = LoadScene("MainMenu", [this](Engine::Scene& menu) {
        BuildJoinPages(menu, match, overlays, nullptr, joinEvents, {}, restManager);
    });
    socket.Push(Networking::SocketResponseGameEventType::TournamentCancel, lostMatch);
    Frames(1);
    EXPECT_TRUE(Popup().IsShowing());
    EXPECT_FALSE(PanelShown("TournamentCancelledPanel"))
        << "a lost match is not a tournament short of players";
    Popup().okayButton->onClick.Invoke();

    socket.Push(Networking::SocketResponseGameEventType::TournamentCancel, {{"tournament_id", 7}});
    Frames(1);
    EXPECT_FALSE(Popup().IsShowing());
    EXPECT_TRUE(PanelShown("TournamentCancelledPanel"));
}

}  // namespace
}  // namespace Zorvik::Lobby
