#include <gtest/gtest.h>

#include <string>

#include "core/DeploymentSettings.h"
#include "core/LoadingScreen.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SceneInitializer.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "scenes/SceneRegistry.h"
#include "support/ScriptedHttpServer.h"

namespace Zorvik::Scenes {
namespace {

using UI::LoadingScreen::LoadingScreen;

constexpr const char* BarPath = "Init/LoadingScreen/SplashScreen/ProgressBar/Fill";

class InitSceneTest : public testing::Test {
protected:
    void SetUp() override {
        // The main menu checks the server at start; a healthy one keeps the retry panel away.
        server_.SetDefaultReply({200, R"({"responseCode":100001,"responseMessage":"","data":{}})"});
        settings_.server.m_apiUrl = server_.BaseUrl();
        Config::DeploymentSettings::SetCurrent(&settings_);
        RegisterScenes(engine_.Scenes());
        engine_.Scenes().LoadScene("Init");
    }

    void TearDown() override { Config::DeploymentSettings::SetCurrent(nullptr); }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
    }

    Engine::GameObject* At(const std::string& path) { return engine_.Scenes().FindByPath(path); }

    float BarFill() { return At(BarPath)->GetComponent<Engine::Image>()->fillAmount; }

    void Tap(const std::string& path) {
        const Engine::Vec2 centre = At(path)->ScreenRect().Center();
        engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Down, centre, {}});
        RunFrames(1);
        engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Up, centre, {}});
        RunFrames(1);
    }

    Testing::ScriptedHttpServer server_;
    Config::DeploymentSettings settings_;
    Engine::Engine engine_;
};

TEST_F(InitSceneTest, TheSplashFillsWhileTheMainMenuLoadsBehindItThenGivesWayToTheFirstPage) {
    const struct {
        const char* name;
        bool firstStart;
        const char* firstPage;
    } cases[] = {
        {"first start", true, "MainMenu/PrivacyAndTermsScreen/AcceptButton"},
        {"terms accepted, language chosen", false, "MainMenu/LoginPage/GuestLoginButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.Scenes().UnloadAll();
        SecuredPlayerPrefs::DeleteAll();
        if (!c.firstStart) {
            SecuredPlayerPrefs::SetInt(Constants::PlayerPrefsConstants::PRIVACY_AND_TERMS_SCREEN, 1);
            SecuredPlayerPrefs::SetInt(Constants::PlayerPrefsConstants::LANGUAGE, 0);
        }
        engine_.Scenes().LoadScene("Init");
        RunFrames(21);  // 0.35 s
        EXPECT_NEAR(BarFill(), 0.2f, 1e-4f);
        ASSERT_NE(engine_.Scenes().GetSceneByName("MainMenu"), nullptr);
        EXPECT_TRUE(At("MainMenu/MainMenuCanvas/AppName")->ActiveInHierarchy());
        EXPECT_TRUE(At("Init/LoadingScreen/SplashScreen")->ActiveInHierarchy());

        // With no stored login the splash runs full, shows it, and then the first page appears.
        int frames = 0;
        while (BarFill() < 1.0f && frames++ < 600) RunFrames(1);
        EXPECT_TRUE(At("Init/LoadingScreen/SplashScreen")->ActiveInHierarchy());
        EXPECT_EQ(At("Init/LoadingScreen/SplashScreen/Percent")->GetComponent<Engine::Label>()->Text(),
                  "100%");
        RunFrames(60);
        EXPECT_FALSE(At("Init/LoadingScreen/SplashScreen")->ActiveInHierarchy());
        EXPECT_TRUE(At(c.firstPage)->ActiveInHierarchy());
    }
}

TEST_F(InitSceneTest, EveryPartTheLoadingScreenDrivesIsWiredAndStartsHidden) {
    LoadingScreen* screen = LoadingScreen::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gameObject(), At("Init/LoadingScreen"));
    const struct {
        const char* path;
        Engine::GameObject* wired;
        bool shown;
    } parts[] = {
        {"Init/LoadingScreen/LoadingPanel", screen->loadingScreen.Get(), true},
        {"Init/LoadingScreen/SplashScreen", screen->splashScreen.Get(), true},
        {"Init/LoadingScreen/InternetRetryScreen", screen->internetRetryScreen.Get(), false},
        {"Init/LoadingScreen/SlowInternetScreen", screen->slowInternetScreen.Get(), false},
        {"Init/LoadingScreen/LoadingPanel/Box/Message",
         screen->message ? screen->message->gameObject() : nullptr, true},
        {BarPath, screen->loadingProgress ? screen->loadingProgress->gameObject() : nullptr, true},
    };
    for (const auto& part : parts) {
        ASSERT_NE(part.wired, nullptr) << part.path;
        EXPECT_EQ(part.wired, At(part.path)) << part.path;
        EXPECT_EQ(part.wired->ActiveSelf(), part.shown) << part.path << ": at start only the splash shows";
    }
    EXPECT_NE(screen->loadingProgress->fillMethod, Engine::FillMethod::None) << "the tree reports the fill";
    EXPECT_NE(At("Init/SceneInitializer")->GetComponent<Common::SceneInitializer>(), nullptr);
}

TEST_F(InitSceneTest, ThePanelButtonsReachTheLoadingScreen) {
    LoadingScreen* screen = LoadingScreen::Instance();
    screen->Off();
    int retries = 0;
    const auto token = LoadingScreen::retryRequested.Add([&] { ++retries; });

    screen->SetInternetRetryPopup(true);
    RunFrames(40);
    ASSERT_TRUE(screen->internetRetryScreen->ActiveSelf());
    Tap("Init/LoadingScreen/InternetRetryScreen/Card/RetryButton");
    EXPECT_EQ(retries, 1);
    LoadingScreen::retryRequested.Remove(token);

    screen->SetInternetRetryPopup(false);
    screen->SetSlowInternetPopup(true);
    Tap("Init/LoadingScreen/SlowInternetScreen/Card/OkayButton");
    EXPECT_FALSE(screen->slowInternetScreen->ActiveSelf());
}

TEST_F(InitSceneTest, TheBusyOverlayCatchesTapsMeantForTheSceneBelow) {
    RunFrames(10);
    LoadingScreen* screen = LoadingScreen::Instance();
    screen->Off();
    int clicks = 0;
    // A page of its own above every other main-menu page, still under the loading screen.
    Engine::GameObject* page = engine_.Scenes().GetSceneByName("MainMenu")->CreateRoot("TestPage");
    page->Rect().Stretch();
    page->AddComponent<Engine::Canvas>()->sortingOrder = 90;
    Engine::GameObject* buttonObject = Engine::GameObject::Create("PlayButton", page);
    buttonObject->Rect().Center({300, 100});
    buttonObject->AddComponent<Engine::Image>();
    buttonObject->AddComponent<Engine::Button>()->onClick.Add([&] { ++clicks; });

    Tap("MainMenu/TestPage/PlayButton");
    EXPECT_EQ(clicks, 1);
    screen->On();
    Tap("MainMenu/TestPage/PlayButton");
    EXPECT_EQ(clicks, 1);
    screen->Off();
    Tap("MainMenu/TestPage/PlayButton");
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace Zorvik::Scenes
