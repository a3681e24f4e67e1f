/*
 * Pins down the names, property keys and values of the app's analytics events. Some tests raise
 * the app's own moments, such as the game opening or a page being shown, and let the
 * AppEventsReporter turn them into events; others call the static Trigger functions directly. In
 * both cases the result is read back from the recording event log by position. Exact key lists are
 * compared, so adding, removing or reordering a property fails a test.
 */
#include <gtest/gtest.h>

#include "../ui/LoadingScreenFixture.h"
#include "AnalyticsFixture.h"
#include "analytics/AppEventsReporter.h"
#include "core/BuildConfig.h"
#include "core/PlayerPrefsConstants.h"
#include "ui/LoadingScreen.h"
#include "ui/Page.h"

namespace Zorvik::Analytics::Testing {
namespace {

using Names = std::vector<std::string>;

class CatalogueTest : public AnalyticsFixture {
protected:
    CatalogueTest() {
        const Engine::BuildScope scope;
        loading_ = Zorvik::Testing::BuildLoadingScreen(*scene_);
        // Asleep: the tests raise its opening themselves.
        Engine::GameObject* config = scene_->CreateRoot("BuildConfig");
        config->SetActive(false);
        buildConfig_ = config->AddComponent<Core::BuildConfig>();
        // The reporter has to be listening by the time the constructor ends, because tests raise
        // OnGameOpened and OnGameLoaded without running a frame first.
        scene_->CreateRoot("Reporter")->AddComponent<AppEventsReporter>(loading_)->buildConfig =
            Engine::Ref<Core::BuildConfig>(buildConfig_);
    }

    UI::LoadingScreen* loading_ = nullptr;

    // A page on a root of the test scene, shown or hidden.
    UI::Page* MakePage(const std::string& name, bool shown) {
        // Only the panel under the root is shown or hidden. The root with its Page component stays
        // active, so a hidden page can still be found and must be told apart by its panel.
        const Engine::BuildScope scope;
        Engine::GameObject* root = scene_->CreateRoot(name);
        auto* page = root->AddComponent<UI::Page>();
        Engine::GameObject* panel = Engine::GameObject::Create("Panel", root);
        panel->SetActive(shown);
        page->panelRoot = panel;
        return page;
    }

    Core::BuildConfig* buildConfig_ = nullptr;
};

TEST_F(CatalogueTest, OnlyTheFirstRunAfterInstallationIsANewInstall) {
    // The store starts without the NEW_INSTALL preference, so this opening counts as a new install
    // and writes the preference. One opening sends two events: index 0 is game_open and index 1 is
    // device_info.
    buildConfig_->OnGameOpened.Invoke();
    ASSERT_EQ(eventLog_.Names(), (Names{"game_open", "device_info"}));
    EXPECT_EQ(eventLog_.Keys(0), (Names{"user_type", "load_time", "wifi", "session_id"}));
    EXPECT_EQ(eventLog_.Param(0, "user_type"), "True");
    EXPECT_EQ(eventLog_.Param(0, "wifi"), "Yes");
    EXPECT_EQ(eventLog_.Keys(1), (Names{"device_name", "device_model", "graphic_size", "max_texture_size",
                                        "processor", "ram", "wifi", "new_install", "session_id"}));
    EXPECT_EQ(eventLog_.Param(1, "new_install"), "True");
    EXPECT_TRUE(Core::SecuredPlayerPrefs::HasKey(Core::PlayerPrefsConstants::NEW_INSTALL));

    // The next run starts with the flag cleared and the preference kept.
    AnalyticsEventsManager::newInstall = false;
    // Changed for the second opening only, so that one test covers both values of the wifi
    // property.
    reachability_.reachable = false;
    eventLog_.sent.clear();
    buildConfig_->OnGameOpened.Invoke();
    EXPECT_EQ(eventLog_.Param(0, "user_type"), "False");
    EXPECT_EQ(eventLog_.Param(0, "wifi"), "No");
    EXPECT_EQ(eventLog_.Param(1, "new_install"), "False");
}

// Four moments each give one event, in the order they are raised: loaded, page opened, paused and
// quit. The pause event reports HomeScreen, the page whose panel is shown, and not WalletScreen or
// the LoginPage just announced.
TEST_F(CatalogueTest, TheAppsOwnMomentsReportThePagesOnScreen) {
    MakePage("HomeScreen", true);
    MakePage("WalletScreen", false);
    loading_->OnGameLoaded.Invoke();
    UI::Page::OnAnyPageOpened.Invoke("LoginPage");
    engine_.SetApplicationPaused(true);
    AppEventsReporter::ReportQuit();

    ASSERT_EQ(eventLog_.Names(), (Names{"load_time", "scren_name", "vm_background", "connection_drop"}));
    // The keys come in sending order, with session_id added last. No user_id follows, because this
    // fixture never logs in.
    EXPECT_EQ(eventLog_.Keys(0), (Names{"loading_time", "new_install", "session_id"}));
    EXPECT_EQ(eventLog_.Param(1, "screen_named_as"), "LoginPage");
    EXPECT_EQ(eventLog_.Param(2, "is_app_background"), "True");
    EXPECT_EQ(eventLog_.Param(2, "scren_name"), "HomeScreen");
    EXPECT_EQ(eventLog_.Keys(3), (Names{"scren_name", "wifi", "session_id"}));
}

// The last case is the telling one: three players in tournament type 1 go out as
// four_player_game_start with player type 4, while players_count still says 3. The type gives the
// size of the table and the count gives those who are really there.
TEST_F(CatalogueTest, AMatchStartSendsTheGeneralAndTheSizedStartWithTheSameProperties) {
    const struct {
        int players;
        int tournamentType;
        const char* sized;
        const char* playerType;
    } cases[] = {{2, 2, "two_player_game_start", "2"},
                 {4, 1, "four_player_game_start", "4"},
                 {3, 1, "four_player_game_start", "4"}};
    for (const auto& c : cases) {
        eventLog_.sent.clear();
        AnalyticsEventsManager::TriggerGameStartEvents(c.players, c.tournamentType, 40.5);
        ASSERT_EQ(eventLog_.Names(), (Names{"game_start", c.sized}));
        // Index 0 is the general start and index 1 the sized one; both must carry the same keys
        // and values.
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(eventLog_.Keys(i), (Names{"players_count", "tournament_player_type", "tournament_value",
                                                "board_displayed", "session_id"}));
            EXPECT_EQ(eventLog_.Param(i, "players_count"), std::to_string(c.players));
            EXPECT_EQ(eventLog_.Param(i, "tournament_player_type"), c.playerType);
            EXPECT_EQ(eventLog_.Param(i, "tournament_value"), "40.5");
        }
    }
}

// Email has no event name of its own and gives an empty text.
TEST(LoginTypeNameTest, EachSignInKindHasItsEventName) {
    using Core::LoginType;
    const std::pair<LoginType, const char*> cases[] = {{LoginType::Guest, "guest_login"},
                                                       {LoginType::Google, "gugle_login"},
                                                       {LoginType::PhoneNumber, "phone_no_login"},
                                                       {LoginType::Apple, "apple_login"},
                                                       {LoginType::Email, ""}};
    for (const auto& [type, name] : cases) EXPECT_EQ(AnalyticsEventsManager::LoginTypeName(type), name);
}

TEST_F(CatalogueTest, ALoginReportsItsOutcomeAndASuccessStampsTheLoadingTime) {
    // Moves the engine's clock on, so that a stamped loading time can be told from the initial 0.
    RunFor(2);
    AnalyticsEventsManager::TriggerLoginAttemptEvent("guest_login");
    AnalyticsEventsManager::TriggerLoginEvent(
        {"guest_login", false, 0, "Server busy", "", false, false, false});
    // The failed login must leave the loading time unstamped; only the success that follows sets
    // it.
    EXPECT_EQ(AnalyticsEventsManager::totalLoadingTime, 0);
    AnalyticsEventsManager::TriggerLoginEvent({"guest_login", true, 0, "", "", false, true, false});
    // Slightly under the two seconds that were run, to allow for rounding in the frame times.
    EXPECT_GT(AnalyticsEventsManager::totalLoadingTime, 1.9f);
    // Sends two events, one named after the kind of login and one named total_players, each with a
    // login value of 1.
    AnalyticsEventsManager::TriggerLoginKindEvents("guest_login");
    AnalyticsEventsManager::TriggerTournamentRosterScreenEvent();

    ASSERT_EQ(eventLog_.Names(), (Names{"login_attempt", "login", "login", "guest_login", "total_players",
                                        "tournament_roaster_screen"}));
    EXPECT_EQ(eventLog_.Param(0, "login_type"), "guest_login");
    EXPECT_EQ(eventLog_.Keys(1),
              (Names{"login_type", "successful_login", "phone_login_success", "wifi", "new_install",
                     "login_failure_status", "otp_verified_timestamp", "is_otp_verified", "is_silent_login",
                     "is_new_number", "session_id"}));
    EXPECT_EQ(eventLog_.Param(1, "successful_login"), "No");
    EXPECT_EQ(eventLog_.Param(1, "login_failure_status"), "Server busy");
    // The successful login has neither a failure message nor an OTP time, and sends the fixed
    // texts "No Error" and "No Time" so that both properties are still present.
    EXPECT_EQ(eventLog_.Param(2, "login_failure_status"), "No Error");
    EXPECT_EQ(eventLog_.Param(2, "otp_verified_timestamp"), "No Time");
    EXPECT_EQ(eventLog_.Param(2, "is_silent_login"), "Yes");
    EXPECT_EQ(eventLog_.Param(3, "login"), "1");
    EXPECT_EQ(eventLog_.Param(4, "login"), "1");
    EXPECT_NE(eventLog_.Param(5, "loading_time"), "0");
}

// Type 1 means four players and type 2 means two. The type also picks the key of the card event:
// type 2 with 10 fills two_player_rupee_value, and type 1 with 25 fills four_player_rupee_value.
TEST_F(CatalogueTest, TheTournamentTypeDecidesThePlayerTypeAndTheRupeeKey) {
    EXPECT_EQ(AnalyticsEventsManager::TournamentPlayerType(1), 4);
    EXPECT_EQ(AnalyticsEventsManager::TournamentPlayerType(2), 2);
    AnalyticsEventsManager::TriggerTournamentCardEvent(2, 10);
    AnalyticsEventsManager::TriggerTournamentCardEvent(1, 25);
    AnalyticsEventsManager::TriggerWinLoseEvents(1);
    AnalyticsEventsManager::TriggerWinLoseEvents(2);
    ASSERT_EQ(eventLog_.Names(), (Names{"tournament_type", "tournament_type", "win_rate", "lose_rate",
                                        "win_rate", "lose_rate"}));
    EXPECT_EQ(eventLog_.Param(0, "two_player_rupee_value"), "10");
    EXPECT_EQ(eventLog_.Param(1, "four_player_rupee_value"), "25");
    // The win_rate count is the player type less one: 4 - 1 = 3 for type 1 and 2 - 1 = 1 for type
    // 2. The lose_rate count checked here is 1.
    EXPECT_EQ(eventLog_.Param(2, "players_count"), "3");
    EXPECT_EQ(eventLog_.Param(3, "players_count"), "1");
    EXPECT_EQ(eventLog_.Param(4, "players_count"), "1");
}

}  // namespace
}  // namespace Zorvik::Analytics::Testing
