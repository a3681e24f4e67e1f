#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../ui/LoadingScreenFixture.h"
#include "account/PrivacyAndTermsScreen.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "lobby/MainMenuManager.h"
#include "lobby/VersionCheck.h"
#include "net/RestApiManager.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NetworkPopupWiring.h"
#include "support/ScriptedHttpServer.h"
#include "support/ScriptedReachability.h"
#include "ui/LoadingScreen.h"
#include "ui/PopupBuilders.h"

namespace Zorvik::Lobby {
namespace {

using Reply = Testing::ScriptedHttpServer::Reply;

TEST(VersionCheckTest, ComparesEachPartAsANumber) {
    struct Case {
        const char* current;
        const char* server;
        bool required;
    };
    const Case cases[] = {
        {"01.00.93", "1.0.94", true}, {"01.00.93", "1.1.0", true}, {"1.1.0", "1.0.93", false},
        {"1.10.0", "2.0.0", true},    {"1.0.93", "1.0.93", false}, {"1.2", "1.2.1", true},
        {"1.2.0", "1.2", false},      {"1", "0.9.9", false},       {"1.0.0", "", false},
        {"1.0.0", "garbage", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckUpdate(c.current, c.server), c.required) << c.current << " vs " << c.server;
}

class MainMenuStartTest : public testing::Test {
    Engine::Log log_;

protected:
    MainMenuStartTest() {
        log_.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        context_.reachability = &reachability_;
        engine_.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            context_.overlays = UI::BuildPersistentPopups(scene);
            context_.overlays.loading = Zorvik::Testing::BuildLoadingScreen(scene);
            context_.signIn.overlays = context_.overlays;
            auto* rest = scene.CreateRoot("RestApiManager")->AddComponent<Networking::RestApiManager>();
            context_.rest = Engine::Ref<Networking::RestApiManager>(rest);
            Zorvik::Scenes::ReportRequestErrorsWithPopups(*rest, context_.overlays);
            rest->serverSettings.apiUrl = server_.BaseUrl();
            rest->mobileServerSettings.apiUrl = server_.BaseUrl();
        });
        engine_.Scenes().RegisterScene("MainMenu", [this](Engine::Scene& scene) {
            Scenes::BuildMainMenuScene(scene, context_);
            // The start at the login opens the first page, on a fresh install the terms.
            scene.Find("PrivacyAndTermsScreen")
                ->GetComponent<Account::PrivacyAndTermsScreen>()
                ->OnOpened.Add([this] { ++loginRequests_; });
        });
        engine_.Scenes().LoadScene("Init");
    }
    ~MainMenuStartTest() override {
        engine_.Scenes().UnloadAll();
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    // Frames until the condition holds, bounded by a generous deadline.
    template <class Condition>
    void PumpUntil(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine_.Frame(1.0 / 60);
            std::this_thread::yield();
        }
    }
    // Frames until the server has seen that many requests, then a few more for their answers.
    void PumpUntilRequests(std::size_t count) {
        PumpUntil([&] { return server_.RequestCount() >= count; });
        for (int i = 0; i < 30; ++i) {
            engine_.Frame(1.0 / 60);
            std::this_thread::yield();
        }
    }
    static std::string RequestLine(const std::string& request) {
        return request.substr(0, request.find("\r\n"));
    }

    Testing::ScriptedReachability reachability_;
    Testing::ScriptedHttpServer server_;
    Engine::Prefs prefs_;
    Scenes::GameContext context_;
    Engine::Engine engine_;
    int loginRequests_ = 0;
};

// The main menu's start-up check against a server that keeps failing it. Game time runs in frames of
// 1/60 s; a check on its way gets frames of no time until it has ended, so loopback latency adds
// nothing to the game time between tries.
class StartupCheckBackoffTest : public MainMenuStartTest {
protected:
    // Loads the main menu with the random part of every wait fixed to `random`.
    MainMenuManager& Start(double random) {
        Engine::Scene* scene = engine_.Scenes().LoadScene("MainMenu");
        auto* manager = scene->Find("MainMenuManager")->GetComponent<MainMenuManager>();
        manager->checkBackoff = Networking::RetryBackoff([random] { return random; });
        return *manager;
    }

    void Step(const MainMenuManager& manager) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (manager.IsChecking() && std::chrono::steady_clock::now() < deadline) {
            engine_.Frame(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine_.Frame(1.0 / 60);
    }

    // The game times at which the server sees the next `count` checks after the first `seen`.
    std::vector<double> NextChecks(const MainMenuManager& manager, std::size_t count, std::size_t seen) {
        std::vector<double> times;
        const double end = Engine::Time::realtimeSinceStartup() + 200;
        while (times.size() < count && Engine::Time::realtimeSinceStartup() < end) {
            Step(manager);
            for (; seen < server_.RequestCount(); ++seen)
                times.push_back(Engine::Time::realtimeSinceStartup());
        }
        return times;
    }

    // The wait after the n-th failure in a row (0 first): equal jitter on 1 s doubling to 30 s.
    static double Wait(int failures, double random) {
        const double full = std::min(30.0, std::ldexp(1.0, failures));
        return full / 2 + random * full / 2;
    }
};

// Within a frame or two of game time: the waits are counted in frames.
constexpr double FrameSlack = 2.5 / 60;

TEST_F(StartupCheckBackoffTest, AFailingCheckIsTriedAgainLaterEachTimeUpToTheCap) {
    const struct {
        const char* name;
        Reply reply;
        double random;
    } cases[] = {
        {"a 502 page", {502, "<html><body>Bad Gateway</body></html>"}, 0.0},
        {"a page instead of an answer", {200, "<!DOCTYPE html><html><body>Welcome</body></html>"}, 0.999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.Scenes().UnloadAll();
        engine_.Scenes().LoadScene("Init");
        server_.SetDefaultReply(c.reply);
        MainMenuManager& manager = Start(c.random);
        const std::vector<double> times = NextChecks(manager, 8, server_.RequestCount());
        ASSERT_EQ(times.size(), 8u);
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - times[i - 1], Wait(static_cast<int>(i) - 1, c.random), FrameSlack)
                << "gap " << i;
        EXPECT_FALSE(context_.lobbyProgress.hasCheckedForceUpdate);
        EXPECT_EQ(loginRequests_, 0);
    }
    // Passed at last: nothing more is sent.
    server_.SetDefaultReply({200, R"({"responseCode":100001,"data":{"android_build_version":"1.0.0"}})"});
    MainMenuManager& manager =
        *engine_.Scenes().FindByPath("MainMenu/MainMenuManager")->GetComponent<MainMenuManager>();
    PumpUntil([this] { return context_.lobbyProgress.hasCheckedForceUpdate; });
    EXPECT_EQ(loginRequests_, 1);
    const std::size_t sent = server_.RequestCount();
    for (int frame = 0; frame < 60 * 60; ++frame) Step(manager);
    EXPECT_EQ(server_.RequestCount(), sent);
}

TEST_F(StartupCheckBackoffTest, ARetryOrTheNetworkComingBackChecksAtOnceAndStartsTheWaitsOver) {
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"retry tapped", [this] { context_.overlays.loading->OnRetryRequested.Invoke(); }},
        {"network back",
         [this] {
             reachability_.SetReachable(false);
             reachability_.SetReachable(true);
         }},
    };
    const Reply badGateway{502, "<html><body>Bad Gateway</body></html>"};
    server_.SetDefaultReply(badGateway);
    for (const auto& c : cases)
        for (const bool onItsWay : {false, true}) {
            SCOPED_TRACE(std::string(c.name) +
                         (onItsWay ? " while a check is on its way" : " between checks"));
            engine_.Scenes().UnloadAll();
            engine_.Scenes().LoadScene("Init");
            MainMenuManager& manager = Start(0.5);
            // Four checks in and the fourth answered: the next wait would be 6 s.
            ASSERT_EQ(NextChecks(manager, 4, server_.RequestCount()).size(), 4u);
            Step(manager);
            if (onItsWay) {
                // The server holds the fifth answer, so the act comes after the server saw the check and
                // before the client has its answer.
                Reply held = badGateway;
                held.delay = std::chrono::milliseconds(500);
                server_.Script(held);
                const std::size_t checks = server_.RequestCount();
                PumpUntil([&] { return server_.RequestCount() > checks; });
            }
            const double before = Engine::Time::realtimeSinceStartup();
            // Counted from before the act: the server may see the check it sends before the client looks.
            const std::size_t seen = server_.RequestCount();
            c.act();
            const std::vector<double> times = NextChecks(manager, 2, seen);
            ASSERT_EQ(times.size(), 2u);
            EXPECT_LE(times[0] - before, FrameSlack) << "checked at once";
            EXPECT_NEAR(times[1] - times[0], Wait(0, 0.5), FrameSlack) << "the waits start over";
        }
}

TEST_F(MainMenuStartTest, ChecksTheConfigurationOnceThenOpensTheLoginPage) {
    server_.Script({200, R"({"responseCode":100001,"data":{"android_build_version":"1.0.0",)"
                         R"("server_maintenance_start_time":0,"current_time":1}})"});
    engine_.Scenes().LoadScene("MainMenu");
    PumpUntilRequests(1);
    ASSERT_EQ(server_.RequestCount(), 1u);
    EXPECT_NE(RequestLine(server_.Requests()[0]).find("config/get"), std::string::npos);
    EXPECT_EQ(loginRequests_, 1);
    EXPECT_TRUE(context_.lobbyProgress.hasCheckedForceUpdate);

    context_.overlays.loading->OnRetryRequested.Invoke();
    // A fifth of a second of frames: long enough for a request to reach the server on loopback.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    PumpUntil([until] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_EQ(server_.RequestCount(), 1u) << "a passed check is not sent again";
}

TEST_F(MainMenuStartTest, AFailedCheckRunsAgainOnRetryButNeverTwiceAtOnce) {
    server_.Script({500, "down"});
    server_.Script({200, R"({"responseCode":100001,"data":{"android_build_version":"1.0.0"}})",
                    std::chrono::milliseconds(200)});
    engine_.Scenes().LoadScene("MainMenu");
    PumpUntilRequests(1);
    EXPECT_EQ(loginRequests_, 0) << "a failed check opens no page";
    EXPECT_FALSE(context_.lobbyProgress.hasCheckedForceUpdate);

    context_.overlays.loading->OnRetryRequested.Invoke();
    context_.overlays.loading->OnRetryRequested.Invoke();
    PumpUntil([this] { return context_.lobbyProgress.hasCheckedForceUpdate; });
    EXPECT_EQ(server_.RequestCount(), 2u);
    EXPECT_EQ(loginRequests_, 1);
}

TEST_F(MainMenuStartTest, UserDataFillsTheWalletAndOpensTheHomeScreen) {
    server_.Script({200, R"({"responseCode":100001,"data":{"android_build_version":"1.0.0"}})"});
    server_.Script({200,
                    R"({"responseCode":100001,"data":{"user_details":{"user_name":"Asha","amount_added":50,)"
                    R"("cash_bonus":10,"total_winnings":25.5},"room_active":{"room_id":0}}})"});
    server_.SetDefaultReply({200, R"({"responseCode":100001,"data":{}})"});
    Engine::Scene* scene = engine_.Scenes().LoadScene("MainMenu");
    PumpUntilRequests(1);
    MainMenuManager* manager = scene->Find("MainMenuManager")->GetComponent<MainMenuManager>();
    ASSERT_NE(manager, nullptr);
    manager->LoadUserDetail(true);
    PumpUntilRequests(3);
    std::vector<std::string> lines;
    for (const auto& request : server_.Requests()) lines.push_back(RequestLine(request));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[1].find("user/master/data"), std::string::npos) << lines[1];
    // The home screen, once open, asks for its own lists as well.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("user/home/screen") != std::string::npos; }),
              1);
    const auto& wallet = context_.wallet.balance;
    EXPECT_DOUBLE_EQ(wallet.GetAmount(), 85.5);
    ASSERT_NE(scene->Find("HomeScreen"), nullptr);
    EXPECT_TRUE(scene->Find("HomeScreen")->ActiveSelf());
    EXPECT_EQ(HomeScreen::Rupees(wallet.GetAmount()), "\u20b985.50");
    EXPECT_TRUE(context_.lobbyProgress.homeScreenReported);
}

}  // namespace
}  // namespace Zorvik::Lobby
