/*
 * Checks how the server error screen shows, closes and restores its two popups, the error one and
 * the lost-connection one, and what happens to a scene change that waits behind an error. SetUp
 * builds the popups in the fixture's scene and puts a recording switcher on the screen, so scene
 * changes land in a list the tests compare. Tests drive the screen through its Show calls and
 * through taps on the real button path, then read back its flags and widgets.
 */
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
    // The base constructor has already loaded the scene. A failed assert here makes GoogleTest
    // skip the test body, so tests can use screen_ without a null check.
    void SetUp() override {
        screen_ = BuildPersistentPopups(*scene_).serverError.Get();
        ASSERT_NE(screen_, nullptr);
        auto* switcher =
            scene_->CreateRoot("SceneSwitcher")->AddComponent<Core::Testing::RecordingSceneSwitcher>();
        switcher->onLoadSceneAt = [this](int index, Engine::LoadSceneMode mode) {
            sceneChanges_.emplace_back(index, mode);
        };
        screen_->sceneSwitcher = switcher;
    }

    // Reads the button's own flag, not its visibility: once the popup is closed it can be true
    // while nothing is on screen, as in the second row of the offline test.
    bool OkayShown() const { return screen_->okButton->gameObject()->ActiveSelf(); }

    ServerErrorScreen* screen_ = nullptr;
    std::vector<std::pair<int, Engine::LoadSceneMode>> sceneChanges_;
};

TEST_F(ServerErrorScreenTest, OkayOnAnErrorPerformsItsPendingSceneChangeOnce) {
    screen_->ShowServerErrorPopup("Match ended by the server", true, 1);
    EXPECT_TRUE(screen_->IsErrorShowing());
    EXPECT_EQ(screen_->errorMessage->Text(), "Match ended by the server");
    EXPECT_TRUE(sceneChanges_.empty()) << "nothing changes before the player has read it";

    Tap(ErrorOkayPath);

    EXPECT_FALSE(screen_->IsErrorShowing());
    // Comparing the whole list proves there was exactly one change, with index 1 from the Show
    // call.
    EXPECT_EQ(sceneChanges_,
              (std::vector<std::pair<int, Engine::LoadSceneMode>>{{1, Engine::LoadSceneMode::Additive}}));
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(ComingFromGameplay), 1);
    EXPECT_FALSE(screen_->shouldChangeScene);

    // Index 2 comes with a false flag, so it must be ignored and the list stays at one entry.
    screen_->ShowServerErrorPopup("Try again", false, 2);
    Tap(ErrorOkayPath);
    EXPECT_EQ(sceneChanges_.size(), 1u) << "an error without a change only closes";
}

TEST_F(ServerErrorScreenTest, TheConnectionPopupCannotBeDismissedWhileOffline) {
    // Row order matters, since both rows act on the same screen: the connection is lost first,
    // then returns.
    const struct {
        bool isOn;
        bool shown;
        bool okayShown;
    } cases[] = {{true, true, false}, {false, false, true}};
    for (const auto& c : cases) {
        screen_->ShowNoInternetPopup(c.isOn);
        EXPECT_EQ(screen_->IsInternetPopupShowing(), c.shown) << c.isOn;
        EXPECT_EQ(screen_->isPopupEnabled, c.isOn) << c.isOn;
        EXPECT_EQ(OkayShown(), c.okayShown) << c.isOn;
        EXPECT_EQ(screen_->waitingIndicator->ActiveSelf(), c.isOn) << c.isOn;
        EXPECT_EQ(screen_->message->Text(), "Connection lost. Please connect to wifi or mobile data.")
            << c.isOn;
    }
}

TEST_F(ServerErrorScreenTest, AReturningConnectionLeavesAnUnreadErrorAndItsSceneChangeInPlace) {
    screen_->ShowServerErrorPopup("Room closed", true, 1);
    screen_->ShowNoInternetPopup(false);  // a good ping while the error is open
    EXPECT_TRUE(screen_->IsErrorShowing());
    EXPECT_TRUE(screen_->shouldChangeScene);

    screen_->ShowNoInternetPopup(true);
    EXPECT_FALSE(screen_->IsErrorShowing()) << "the lost connection covers it";
    EXPECT_TRUE(screen_->IsInternetPopupShowing());
    screen_->ShowNoInternetPopup(false);
    EXPECT_TRUE(screen_->IsErrorShowing()) << "back once the connection is";
    EXPECT_FALSE(screen_->IsInternetPopupShowing());

    // Tap asserts that the button is active in the hierarchy, so this also proves the restored
    // popup can be used.
    Tap(ErrorOkayPath);
    EXPECT_EQ(sceneChanges_.size(), 1u);
    screen_->ShowNoInternetPopup(false);
    EXPECT_FALSE(screen_->IsErrorShowing()) << "an error read once does not come back";
}

TEST_F(ServerErrorScreenTest, AConnectionThatComesBackRetriesTheStartUpCheckUntilItHasPassed) {
    int retries = 0;
    bool checkPassed = false;
    screen_->startupCheckPassed = [&checkPassed] { return checkPassed; };
    const auto token = screen_->OnStartupCheckRequested.Add([&] { ++retries; });
    screen_->ShowNoInternetPopup(true);
    // A repeated loss report must not add up: two losses and one return give one retry.
    screen_->ShowNoInternetPopup(true);
    EXPECT_EQ(retries, 0) << "no try while the connection is lost";
    screen_->ShowNoInternetPopup(false);
    EXPECT_EQ(retries, 1);
    screen_->ShowNoInternetPopup(false);
    EXPECT_EQ(retries, 1)
        << "a good measurement with nothing lost before is no news: the check waits its turn";
    checkPassed = true;
    screen_->ShowNoInternetPopup(true);
    screen_->ShowNoInternetPopup(false);
    EXPECT_EQ(retries, 1);
    // The handler refers to a local counter, so it must go before the test body ends.
    screen_->OnStartupCheckRequested.Remove(token);
}

TEST_F(ServerErrorScreenTest, ASecondScreenRemovesItselfAndTheFirstStaysInCharge) {
    Engine::GameObject* copy = nullptr;
    {
        const Engine::BuildScope scope;
        copy = scene_->CreateRoot("ServerErrorScreenCopy");
        copy->AddComponent<ServerErrorScreen>();
    }
    // Taken before the frame, because the raw pointer could not show that the object is gone.
    const Engine::Ref<Engine::GameObject> copyRef(copy);
    Frame();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(Engine::Engine::Current().Scenes().FindObjectsOfType<ServerErrorScreen>(true),
              std::vector{screen_});
    screen_->ShowServerErrorPopup("Still here", false, 0);
    Tap(ErrorOkayPath);
    EXPECT_FALSE(screen_->IsErrorShowing());
}

}  // namespace
}  // namespace Zorvik::UI
