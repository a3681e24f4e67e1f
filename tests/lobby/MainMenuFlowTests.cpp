/*
 * Walks the main menu from the first start to the lobby, and through what can interrupt it there:
 * failed requests, the back key, first-time pages and a ban. Most tests prepare the stored
 * preferences and the scripted replies, start the menu, sign in as a guest and wait for the home
 * screen. The stored preferences decide which pages are skipped, so they have to be set before the
 * menu starts. Tables of cases call FreshInstall for each round, after which "Init" is loaded
 * again or StartAsGuest is used. It leaves the terms and the language settled, since the tests
 * that use it can tap the guest button straight away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "account/LogoutPanel.h"
#include "account/SignInFixture.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SceneInitializer.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "l10n/LocaliserKeyConstants.h"
#include "l10n/LocalizationConstants.h"
#include "l10n/Localizer.h"
#include "lobby/MainMenuManager.h"
#include "lobby/join/MatchStartController.h"
#include "net/RestApiManager.h"
#include "net/WSSocketManager.h"
#include "support/TlsTestServer.h"
#include "ui/BackKeyHandler.h"
#include "ui/GenericPopup.h"

namespace Zorvik::Testing {
namespace {

using Core::PlayerPrefsConstants;
using Reply = ScriptedHttpServer::Reply;

// Whether this button is visible also serves as the sign that the login page is up.
constexpr const char* Guest = "MainMenu/LoginPage/GuestLoginButton";
constexpr const char* Home = "MainMenu/HomeScreen";

using MainMenuFlowTest = SignInFixture;

// Goes through the whole first start: terms, language, login, lobby. Each page must be gone once
// the next is shown, and each answer must be stored.
TEST_F(MainMenuFlowTest, AFirstStartAsksForTheTermsAndTheLanguageBeforeTheLogin) {
    StartMainMenu();
    EXPECT_TRUE(Shown("MainMenu/PrivacyAndTermsScreen/AcceptButton"));
    EXPECT_FALSE(Shown(Guest));

    Tap("MainMenu/PrivacyAndTermsScreen/AcceptButton");
    ASSERT_TRUE(PumpUntil([this] { return Shown("MainMenu/LanguagePage/LanguageScreen/ContinueButton"); }));
    EXPECT_FALSE(Shown("MainMenu/PrivacyAndTermsScreen/AcceptButton"));
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::PRIVACY_AND_TERMS_SCREEN), 1);

    Tap("MainMenu/LanguagePage/LanguageScreen/ContinueButton");
    ASSERT_TRUE(PumpUntil([this] { return Shown(Guest); }));
    EXPECT_FALSE(Shown("MainMenu/LanguagePage/LanguageScreen"));
    // Continuing without picking a language stores 1, the value the ban test uses for English.
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::LANGUAGE), 1);
    // The key has to be absent rather than 0: it is written by the login at the end of this test,
    // which stores 4 for a guest.
    EXPECT_FALSE(Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::LOGININ_TYPE))
        << "nothing reads it into being";
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::IS_MUSIC_ON), 1) << "sound starts on";

    Tap(Guest);
    // Waits for the last of the four requests as well as for the page, so that the order below is
    // complete.
    ASSERT_TRUE(PumpUntil([this] { return Shown(Home) && RequestsTo("user/home/screen").size() == 1; }));
    std::vector<std::string> order;
    for (const std::string& request : server_.Requests()) {
        const std::string line = RequestLine(request);
        // Matches the whole path between "/api/" and "?", so a longer path that merely contains
        // one of these names is not taken for it.
        for (const char* path : {"config/get", "user/login", "user/master/data", "user/home/screen"})
            if (line.find(std::string("/api/") + path + "?") != std::string::npos) order.push_back(path);
    }
    // Compares the full list, so a request sent twice fails as much as one sent too early.
    EXPECT_EQ(order,
              (std::vector<std::string>{"config/get", "user/login", "user/master/data", "user/home/screen"}));
    // The user data is asked for with the token the login returned, which is why it cannot come
    // before it.
    EXPECT_NE(RequestsTo("user/master/data")[0].find("access_token: tok-42"), std::string::npos);
    EXPECT_EQ(connects_, 1);
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::IS_LOGGEDIN), "True");
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::LOGININ_TYPE), 4);
}

TEST_F(MainMenuFlowTest, AStartAfterTheAppClosedInAMatchSignsInAgainAndReachesTheLobby) {
    // Closed on the page of a player removed from the match: the mark of a return from the match stays.
    AcceptFirstPages();
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, "True");
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::LOGININ_TYPE, 4);
    // Within a running app this mark stands for a return to the lobby. Here the session is new, so
    // a login is needed despite the mark.
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE, 1);
    StartMainMenu();
    ASSERT_TRUE(PumpUntil([this] { return Shown(Home); }));
    EXPECT_EQ(RequestsTo("user/login").size(), 1u);
    // The mark is used up by the start; left in place, it would make a later start look like a
    // return from a match too.
    EXPECT_FALSE(Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE));
}

// One answer carries both facts: the block on the player's region and the room of a running match.
// They are tried separately, with a first case where neither applies.
TEST_F(MainMenuFlowTest, TheUserDataSetsTheRegionBlockAndTheRejoin) {
    struct Case {
        const char* name;
        int blocked;
        int roomId;
    };
    const Case cases[] = {
        {"free region, no match", 0, 0}, {"blocked region", 1, 0}, {"match running", 0, 31}};
    std::vector<std::string> emitted;
    // The event is shared by the whole process and the handler writes to a local list, so the
    // token is removed at the end of the test.
    const auto token = Networking::WSSocketManager::Emit.Add(
        [&](const std::string& action, Networking::SocketParameters&) { emitted.push_back(action); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        emitted.clear();
        int notActive = 0;
        // Subscribed for this case only, since the counter is a local of the loop; it is removed
        // before the counter goes out of scope.
        const auto notActiveToken = context_.match.OnRoomNotActive.Add([&] { ++notActive; });
        // Replies are used in the order of the requests: this one for config/get, the next for
        // user/login, the third for user/master/data.
        server_.Script({200, OkAnswer});
        server_.Script({200, TokenAnswer});
        // For the last case this yields "is_state_blocked":0 and "room_id":31, so the match is
        // found and the region stays free.
        server_.Script(
            {200, R"({"responseCode":100001,"data":{"user_details":{"user_name":"Asha","region":"Assam",)"
                  R"("is_state_blocked":)" +
                      std::to_string(c.blocked) + R"(},"room_active":{"room_id":)" +
                      std::to_string(c.roomId) + R"(,"gameplay_remaining_time":200}}})"});
        engine_.Scenes().LoadScene("Init");
        StartMainMenu();
        Tap(Guest);
        ASSERT_TRUE(PumpUntil([this] { return Shown(Home); }));
        // The home screen may appear before the rest of the answer has been acted on, so a few
        // more frames run.
        PumpFrames(10);
        context_.match.OnRoomNotActive.Remove(notActiveToken);

        EXPECT_EQ(context_.lobbyProgress.isStateBlocked, c.blocked == 1);
        EXPECT_EQ(Shown("MainMenu/ServerNotices/OutsideRegionPopup"), c.blocked == 1);
        if (c.blocked) {
            const auto* text =
                At("MainMenu/ServerNotices/OutsideRegionPopup/Panel/Text")->GetComponent<Engine::Label>();
            // The name comes from the region field of the answer, so the text is built from the
            // player's own data.
            EXPECT_NE(text->Text().find("outside Assam"), std::string::npos) << text->Text();
        }
        // Either the rejoin is marked and one request is sent, or the room is reported as not
        // active once; never both.
        EXPECT_EQ(context_.match.isRoomRejoin, c.roomId != 0);
        EXPECT_EQ(notActive, c.roomId == 0 ? 1 : 0);
        // A running room is asked for its state; the match starts from the answer.
        EXPECT_EQ(std::count(emitted.begin(), emitted.end(), "sockets/room/rejoin"), c.roomId != 0 ? 1 : 0);
    }
    Networking::WSSocketManager::Emit.Remove(token);
}

// Three ways for the request to fail. Without usable JSON or in the case of a time-out the player
// reads a general text; a well-formed error shows the server's own message.
TEST_F(MainMenuFlowTest, AFailedUserDataShowsTheErrorAndARetryThatReachesTheLobby) {
    constexpr const char* Okay = "Init/GenericPopup/PopUp/Panel/OkayButton";
    const std::string notCompleted = Localization::LocaliserKeyConstants::REQUEST_NOT_COMPLETED();
    const struct {
        const char* name;
        Reply reply;
        std::string shown;
    } cases[] = {
        {"a 500 with a page", {500, "<html><body>Internal Server Error</body></html>"}, notCompleted},
        {"a stall past the time-out", {200, OkAnswer, std::chrono::milliseconds(1500)}, notCompleted},
        {"a server error",
         {200, R"({"responseCode":1500,"responseMessage":"Down for a moment"})"},
         "Down for a moment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        // Scripted for this path alone, so the configuration and the login before it still
        // succeed.
        server_.ScriptFor("user/master/data", c.reply);
        engine_.Scenes().LoadScene("Init");
        // The REST manager is part of "Init", so the limit can be set only after that scene is
        // loaded and must be set before the menu sends anything. 500 ms against a reply held back
        // for 1500 ms makes the stall certain to time out.
        At("Init/RestApiManager")->GetComponent<Networking::RestApiManager>()->requestTimeout =
            std::chrono::milliseconds(500);
        StartMainMenu();
        Tap(Guest);
        ASSERT_TRUE(PumpUntil([this] { return Shown(Okay); }));
        EXPECT_EQ(At("Init/GenericPopup/PopUp/Panel/Text")->GetComponent<Engine::Label>()->Text(), c.shown);
        EXPECT_FALSE(Shown(Home));
        // Taken before the retry, so that only what the button sends is measured.
        const std::size_t asked = RequestsTo("user/master/data").size();

        // In place before the tap, because the tap sends the request again.
        server_.ScriptFor("user/master/data",
                          {200, R"({"responseCode":100001,"data":{"user_details":{"user_name":"Asha"}}})"});
        Tap(Okay);
        EXPECT_TRUE(PumpUntil([this] { return Shown(Home); }));
        EXPECT_FALSE(Shown(Okay));
        EXPECT_EQ(RequestsTo("user/master/data").size(), asked + 1);
    }
}

TEST_F(MainMenuFlowTest, AnUntrustedServerAtStartSaysTheConnectionIsNotSecure) {
    constexpr const char* Okay = "Init/GenericPopup/PopUp/Panel/OkayButton";
    AcceptFirstPages();
    // A second server with its own port. The menu's first request goes there and must fail on
    // trust, not on a missing connection.
    TlsTestServer secure;
    // Changed before the menu loads, since its start sends the configuration request.
    At("Init/RestApiManager")->GetComponent<Networking::RestApiManager>()->serverSettings.apiUrl =
        "https://127.0.0.1:" + std::to_string(secure.Port()) + "/api/";
    engine_.Scenes().LoadScene("MainMenu");
    ASSERT_TRUE(PumpUntil([this] { return Shown(Okay); }));
    EXPECT_EQ(At("Init/GenericPopup/PopUp/Panel/Text")->GetComponent<Engine::Label>()->Text(),
              Localization::LocaliserKeyConstants::CONNECTION_NOT_SECURE());

    // Trusted again (the network changed): the try-again button checks once more and the start goes on.
    At("Init/RestApiManager")->GetComponent<Networking::RestApiManager>()->serverSettings.apiUrl =
        server_.BaseUrl();
    Tap(Okay);
    EXPECT_TRUE(PumpUntil([this] { return Shown(Guest); }));
    // The refused attempt never reached this server's log, so the single entry is the retry.
    EXPECT_EQ(RequestsTo("config/get").size(), 1u);
}

// The check passes three stages: dropped without a stored login, held back while a login is stored
// but not yet made in this session, and sent once the login is done.
TEST_F(MainMenuFlowTest, TheRejoinCheckWaitsForALoginAndAsksRoomActive) {
    AcceptFirstPages();
    StartMainMenu();
    auto* manager = At("MainMenu/MatchStartController")->GetComponent<Lobby::MatchStartController>();
    ASSERT_NE(manager, nullptr);
    manager->CheckForRoomRejoin();
    // Nothing signals that a request was not sent, so the test gives it 20 frames to appear.
    PumpFrames(20);
    EXPECT_TRUE(RequestsTo("room/active").empty()) << "no stored login: nothing to rejoin";

    // The stored mark says that the player was signed in before; the session itself still has no
    // token.
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, "True");
    manager->CheckForRoomRejoin();
    PumpFrames(20);
    EXPECT_TRUE(RequestsTo("room/active").empty()) << "it waits for the login";

    Tap(Guest);
    ASSERT_TRUE(PumpUntil([this] { return RequestsTo("room/active").size() == 1; }));
    // The reason for waiting: the request carries the token that only the login provides.
    EXPECT_NE(RequestsTo("room/active")[0].find("access_token: tok-42"), std::string::npos);
}

// The key acts on the topmost thing. An open panel is closed and no question follows, and with a
// web page open the lobby does nothing. Only the bare home page asks whether to exit.
TEST_F(MainMenuFlowTest, TheBackKeyClosesThePageOnTopOrAsksToExit) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool exitAsked;
        bool accountPanelOpen;
    };
    const Case cases[] = {
        {"home page", [] {}, true, false},
        {"account panel over home",
         [this] {
             // A failed ASSERT returns from this lambda only; the case then goes on without the
             // panel.
             ASSERT_NE(LogoutPanel(), nullptr);
             LogoutPanel()->Open();
         },
         false, false},
        {"web page open",
         [this] {
             // Sets the flag on each handler in the loaded scenes, so that none of them acts on
             // the key.
             for (auto* handler : engine_.Scenes().FindObjectsOfType<UI::BackKeyHandler>())
                 handler->webPageOpen = true;
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        ASSERT_TRUE(StartAsGuest());
        c.setUp();
        PumpFrames(2);
        // The key is only queued here and gets handled in the frames that follow.
        engine_.GetInput().QueueKey(Engine::Key::Back);
        PumpFrames(2);
        EXPECT_EQ(Shown("MainMenu/ExitPopup/Popup"), c.exitAsked);
        EXPECT_EQ(Shown("MainMenu/LogoutPanel/LogoutPanel"), c.accountPanelOpen);
        EXPECT_TRUE(Shown(Home));
    }
}

// Two first-time pages are due at once: the bonus note has to be closed before the tutorial shows,
// and neither returns on a later start.
TEST_F(MainMenuFlowTest, ANewPlayerSeesTheBonusAndTheTutorialOnceEachOverTheLobby) {
    constexpr const char* Tutorial = "MainMenu/TournamentTutorial/Panel";
    constexpr const char* Bonus = "MainMenu/BonusPage/Popup/Panel";
    constexpr const char* NewUser =
        R"({"responseCode":100001,"data":{"user_id":"42","access_token":"tok-42","is_new_user":true}})";
    FreshInstall();
    server_.ScriptFor("user/login", {200, NewUser});
    server_.ScriptFor("user/master/data",
                      {200, R"({"responseCode":100001,"data":{"user_details":{"cash_bonus":25}}})"});
    // The cash_bonus of 25 in the user data is the figure expected on the bonus page.
    ASSERT_TRUE(StartAsGuest());
    ASSERT_TRUE(PumpUntil([this] { return Shown(Bonus); }));
    EXPECT_EQ(At(std::string(Bonus) + "/Bonus")->GetComponent<Engine::Label>()->Text(), "<sprite=0> 25");
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::IS_BONUS_SCREEN), 1);
    // The tutorial counts as shown while the bonus note still covers it, so both marks are stored
    // before the player closes either.
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE), 1);

    Tap(std::string(Bonus) + "/BackButton");
    ASSERT_TRUE(PumpUntil([this] { return Shown(Tutorial); })) << "the tutorial waits under the bonus note";
    EXPECT_FALSE(Shown(Bonus));
    // Two taps on Next lead to the page that carries the Finish button.
    for (const char* button : {"NextButton", "NextButton", "FinishButton"})
        Tap(std::string(Tutorial) + "/" + button);
    EXPECT_TRUE(PumpUntil([this] { return !Shown(Tutorial) && Shown(Home); }));

    // The same player on a later start, signed in silently and still marked new by the server: neither
    // shows again.
    engine_.Scenes().UnloadAll();
    // Ends the session but keeps the stored preferences, unlike FreshInstall. That is why no tap
    // on the guest button follows, and why the marks of the pages already seen still count.
    ResetSession();
    // Says "new user" once more, so only the stored marks can keep the two pages away.
    server_.ScriptFor("user/login", {200, NewUser});
    engine_.Scenes().LoadScene("Init");
    StartMainMenu();
    ASSERT_TRUE(PumpUntil([this] { return Shown(Home); }));
    // Leaves time for a page that would open late; checking at once could miss it.
    PumpFrames(30);
    EXPECT_FALSE(Shown(Bonus));
    EXPECT_FALSE(Shown(Tutorial));
}

TEST_F(MainMenuFlowTest, AnExistingPlayerSeesTheTutorialAfterTheFirstMatchAndNotBefore) {
    constexpr const char* Tutorial = "MainMenu/TournamentTutorial/Panel";
    FreshInstall();
    ASSERT_TRUE(StartAsGuest());
    // The home screen is already up. The extra frames would let a wrongly opened tutorial appear.
    PumpFrames(30);
    EXPECT_FALSE(Shown(Tutorial));
    EXPECT_FALSE(Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE))
        << "stored as seen only once it was shown";
    EXPECT_FALSE(Shown("MainMenu/BonusPage/Popup"));

    // The value is also the expectation. The first return shows the tutorial and stores its mark;
    // the second finds the mark and shows nothing, so the order of the two matters.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "back from the first match" : "back from the second match");
        // Set again in each round, because a start of the menu uses the mark up.
        Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE, 1);
        engine_.Scenes().UnloadSceneAsync("MainMenu");
        // Unloading takes frames. Loading sooner could leave the old home screen to satisfy the
        // next wait.
        ASSERT_TRUE(PumpUntil([this] { return !engine_.Scenes().GetSceneByName("MainMenu"); }));
        // "Init" and the session stay loaded, as after a real match, so the lobby comes back
        // without a login.
        engine_.Scenes().LoadScene("MainMenu");
        ASSERT_TRUE(PumpUntil([this] { return Shown(Home); }));
        PumpFrames(30);
        EXPECT_EQ(Shown(Tutorial), shown);
        EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE), 1);
    }
}

// Both pages are opened in the same lobby, so each has to give the home screen back before the
// next button can be tapped.
TEST_F(MainMenuFlowTest, TheLobbyOpensTheInvitePageAndTheTutorialAndGetsThemBack) {
    const struct {
        const char* button;
        const char* page;
        const char* close;
    } cases[] = {
        {"MainMenu/HomeScreen/TabBar/ReferTab", "MainMenu/ReferPage/ReferScreen/Panel",
         "MainMenu/ReferPage/ReferScreen/Panel/Header/BackButton"},
        {"MainMenu/HomeScreen/HelpButton", "MainMenu/TournamentTutorial/Panel", nullptr},
    };
    AcceptFirstPages();
    StartMainMenu();
    Tap(Guest);
    ASSERT_TRUE(PumpUntil([this] { return Shown(Home); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Tap(c.button);
        PumpFrames(2);
        EXPECT_TRUE(Shown(c.page));
        if (c.close) {
            Tap(c.close);
        } else {
            engine_.GetInput().QueueKey(Engine::Key::Back);
        }
        PumpFrames(2);
        EXPECT_FALSE(Shown(c.page));
        EXPECT_TRUE(Shown(Home));
    }
}

// With nobody signed in the login page is the bottom page, so the key has nothing to close and
// asks to exit.
TEST_F(MainMenuFlowTest, TheBackKeyOnTheLoginPageAsksToExit) {
    AcceptFirstPages();
    StartMainMenu();
    ASSERT_TRUE(Shown(Guest));
    engine_.GetInput().QueueKey(Engine::Key::Back);
    PumpFrames(2);
    EXPECT_TRUE(Shown("MainMenu/ExitPopup/Popup"));
    EXPECT_TRUE(Shown(Guest)) << "the sign-in choices stay behind the question";
}

TEST_F(MainMenuFlowTest, TheBackKeyOnTheTermsOrTheLanguagePageAsksToExit) {
    constexpr const char* Terms = "MainMenu/PrivacyAndTermsScreen/AcceptButton";
    // The language page is the first page a start after a logout shows as well.
    for (const char* page : {Terms, "MainMenu/LanguagePage/LanguageScreen/ContinueButton"}) {
        SCOPED_TRACE(page);
        // FreshInstall leaves the first pages settled. Deleting the preferences before "Init"
        // loads brings them back.
        FreshInstall();
        Core::SecuredPlayerPrefs::DeleteAll();
        engine_.Scenes().LoadScene("Init");
        StartMainMenu();
        // Compares pointers, not text. That works because the list holds the very pointer Terms.
        // The language page is reached only by accepting the terms first.
        if (page != Terms) Tap(Terms);
        ASSERT_TRUE(PumpUntil([&] { return Shown(page); }));
        engine_.GetInput().QueueKey(Engine::Key::Back);
        PumpFrames(2);
        EXPECT_TRUE(Shown("MainMenu/ExitPopup/Popup"));
        EXPECT_TRUE(Shown(page)) << "the page stays behind the question";
        // Declining must remove the question alone; the page beneath has no other way to come
        // back.
        Tap("MainMenu/ExitPopup/Popup/Panel/ExitNoButton");
        PumpFrames(2);
        EXPECT_FALSE(Shown("MainMenu/ExitPopup/Popup"));
        EXPECT_TRUE(Shown(page)) << "the page is still there to tap";
    }
}

// A ban pushed during a session shows its message and ends the session when the player confirms
// it. It runs once per language, since title, text and button each have their own translation.
TEST_F(MainMenuFlowTest, ABanInTheLobbySaysSoInThePlayersLanguageAndSignsOut) {
    using Localization::LocalizationConstants;
    const struct {
        const char* name;
        int language;
        const char* title;
        const char* text;
        const char* button;
    } cases[] = {
        {"English", 1, LocalizationConstants::BANNED_ENGLISH, LocalizationConstants::BANNED_MESSAGE_ENGLISH,
         LocalizationConstants::EXIT_ENGLISH},
        {"Hindi", 2, LocalizationConstants::BANNED_HINDI, LocalizationConstants::BANNED_MESSAGE_HINDI,
         LocalizationConstants::EXIT_HINDI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        // Stored before the Localizer is created below, so that it can start in the language of
        // the case.
        Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::LANGUAGE, c.language);
        engine_.Scenes().LoadScene("Init");
        // The language the player chose, as the app's own "Init" holds it.
        engine_.Scenes()
            .GetSceneByName("Init")
            ->CreateRoot("Localizer")
            ->AddComponent<Localization::Localizer>();
        StartMainMenu();
        Tap(Guest);
        ASSERT_TRUE(PumpUntil([this] { return Shown(Home); }));

        // Hands in the raw text of a push, so reading and routing the message are covered along
        // with the reaction to it.
        socket_->DispatchMessage(
            R"({"event_name":"push","socketData":{"eventType":14,"data":{"user_id":"42"}}})");
        ASSERT_TRUE(PumpUntil([this] { return Shown("Init/GenericPopup/PopUp"); }));
        const auto* popup = context_.overlays.popup.Get();
        EXPECT_EQ(popup->title->Text(), c.title);
        EXPECT_EQ(popup->content->Text(), c.text);
        EXPECT_EQ(popup->buttonName->Text(), c.button);

        Tap("Init/GenericPopup/PopUp/Panel/OkayButton");
        EXPECT_FALSE(Shown("Init/GenericPopup/PopUp"));
        // Checked with no frame in between: the tap itself removes the stored login and signs the
        // session out. Were the stored mark to stay, the next start would try to sign in again.
        EXPECT_FALSE(Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_LOGGEDIN));
        EXPECT_FALSE(context_.session.isLoggedIn);
    }
}

}  // namespace
}  // namespace Zorvik::Testing
