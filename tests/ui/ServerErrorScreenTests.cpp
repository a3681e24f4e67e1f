#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "core/RecordingSceneSwitcher.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Lifecycle.h"
#include "ui/PopupBuilders.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::UI {
namespace {

constexpr const char* ErrorOkayPath = "Init/ServerErrorScreen/ErrorPopup/Panel/OkayButton";
constexpr const char* ComingFromGameplay = "isComingFromGameplayScene";

class ServerErrorScreenTest : public Testing::UiFixture {
protected:
    void SetUp() override {
        screen = BuildPersistentPopups(*scene).serverError.Get();
        ASSERT_NE(screen, nullptr);
        auto* switcher =
            scene->CreateRoot("SceneSwitcher")->AddComponent<Core::Testing::RecordingSceneSwitcher>();
        switcher->onLoadSceneAt = [this](int index, Engine::LoadSceneMode mode) {
            sceneChanges.emplace_back(index, mode);
        };
        screen->sceneSwitcher = switcher;
    }

    bool OkayShown() const { return screen->okButton->gameObject()->ActiveSelf(); }

    ServerErrorScreen* screen = nullptr;
    std::vector<std::pair<int, Engine::LoadSceneMode>> sceneChanges;
};

TEST_F(ServerErrorScreenTest, OkayOnAnErrorPerformsItsPendingSceneChangeOnce) {
    screen->ShowServerErrorPopup("Match ended by the server", true, 1);
    EXPECT_TRUE(screen->IsErrorShowing());
    EXPECT_EQ(screen->errorMessage->Text(), "Match ended by the server");
    EXPECT_TRUE(sceneChanges.empty()) << "nothing changes before the player has read it";

    Tap(ErrorOkayPath);

    EXPECT_FALSE(screen->IsErrorShowing());
    EXPECT_EQ(sceneChanges,
              (std::vector<std::pair<int, Engine::LoadSceneMode>>{{1, Engine::LoadSceneMode::Additive}}));
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(ComingFromGameplay), 1);
    EXPECT_FALSE(screen->shouldChangeScene);

    screen->ShowServerErrorPopup("Try again", false, 2);
    Tap(ErrorOkayPath);
    EXPECT_EQ(sceneChanges.size(), 1u) << "an error without a change only closes";
}

TEST_F(ServerErrorScreenTest, TheConnectionPopupCannotBeDismissedWhileOffline) {
    const struct {
        bool isOn;
        bool shown;
        bool okayShown;
    } cases[] = {{true, true, false}, {false, false, true}};
    for (const auto& c : cases) {
        screen->ShowNoInternetPopup(c.isOn);
        EXPECT_EQ(screen->IsInternetPopupShowing(), c.shown) << c.isOn;
        EXPECT_EQ(screen->isPopupEnabled, c.isOn) << c.isOn;
        EXPECT_EQ(OkayShown(), c.okayShown) << c.isOn;
        EXPECT_EQ(screen->waitingIndicator->ActiveSelf(), c.isOn) << c.isOn;
        EXPECT_EQ(screen->message->Text(), "Connection lost. Please connect to wifi or mobile data.")
            << c.isOn;
    }
}

TEST_F(ServerErrorScreenTest, AReturningConnectionLeavesAnUnreadErrorAndItsSceneChangeInPlace) {
    screen->ShowServerErrorPopup("Room closed", true, 1);
    screen->ShowNoInternetPopup(false);  // a good ping while the error is open
    EXPECT_TRUE(screen->IsErrorShowing());
    EXPECT_TRUE(screen->shouldChangeScene);

    screen->ShowNoInternetPopup(true);
    EXPECT_FALSE(screen->IsErrorShowing()) << "the lost connection covers it";
    EXPECT_TRUE(screen->IsInternetPopupShowing());
    screen->ShowNoInternetPopup(false);
    EXPECT_TRUE(screen->IsErrorShowing()) << "back once the connection is";
    EXPECT_FALSE(screen->IsInternetPopupShowing());

    Tap(ErrorOkayPath);
    EXPECT_EQ(sceneChanges.size(), 1u);
    screen->ShowNoInternetPopup(false);
    EXPECT_FALSE(screen->IsErrorShowing()) << "an error read once does not come back";
}

TEST_F(ServerErrorScreenTest, AConnectionThatComesBackRetriesTheStartUpCheckUntilItHasPassed) {
    int retries = 0;
    bool checkPassed = false;
    screen->startupCheckPassed = [&checkPassed] { return checkPassed; };
    const auto token = screen->OnStartupCheckRequested.Add([&] { ++retries; });
    screen->ShowNoInternetPopup(true);
    screen->ShowNoInternetPopup(true);
    EXPECT_EQ(retries, 0) << "no try while the connection is lost";
    screen->ShowNoInternetPopup(false);
    EXPECT_EQ(retries, 1);
    screen->ShowNoInternetPopup(false);
    EXPECT_EQ(retries, 1)
        << "a good measurement with nothing lost before is no news: the check waits its turn";
    checkPassed = true;
    screen->ShowNoInternetPopup(true);
    screen->ShowNoInternetPopup(false);
    EXPECT_EQ(retries, 1);
    screen->OnStartupCheckRequested.Remove(token);
}

TEST_F(ServerErrorScreenTest, ASecondScreenRemovesItselfAndTheFirstStaysInCharge) {
    Engine::GameObject* copy = nullptr;
    {
        const Engine::BuildScope scope;
        copy = scene->CreateRoot("ServerErrorScreenCopy");
        copy->AddComponent<ServerErrorScreen>();
    }
    const Engine::Ref<Engine::GameObject> copyRef(copy);
    Frame();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(Engine::Engine::Current().Scenes().FindObjectsOfType<ServerErrorScreen>(true),
              std::vector{screen});
    screen->ShowServerErrorPopup("Still here", false, 0);
    Tap(ErrorOkayPath);
    EXPECT_FALSE(screen->IsErrorShowing());
}

}  // namespace
}  // namespace Zorvik::UI
