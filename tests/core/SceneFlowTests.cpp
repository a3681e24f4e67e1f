/*
 * Checks how SceneInitializer switches content scenes beside a lasting Init scene, and how the
 * loading screen follows. SetUp loads Init, which holds the screen and the switcher, and the main
 * menu then loads over the following frames. A switch raises OnSceneSwitching, names the new scene
 * and shows the splash within the call, while the unload and load need frames to run. Tests
 * therefore look right after the call for the first part and after Settle for the rest. The choice
 * of the first page is tested separately, with preferences of its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../ui/LoadingScreenFixture.h"
#include "core/SceneInitializer.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "ui/LoadingScreen.h"
#include "ui/PopupBuilders.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::Core {
namespace {

using Engine::LoadSceneMode;
using Testing::RunFor;

// A scene manager that content scenes hold, as the REST manager is held.
class TestManager : public Engine::Component {};

class SceneFlowTest : public testing::Test {
protected:
    void SetUp() override {
        auto& scenes = engine_.Scenes();
        scenes.RegisterScene("Init", [this](Engine::Scene& scene) {
            screen_ = Testing::BuildLoadingScreen(scene);
            switcher_ = scene.CreateRoot("SceneInitializer")->AddComponent<SceneInitializer>();
            // Needs both objects, so it comes last. Without it the splash would not appear on the
            // switches that the tests make.
            screen_->FollowSceneSwitches(*switcher_);
        });
        for (const char* name : {"MainMenu", "Gameplay"})
            scenes.RegisterScene(name, [](Engine::Scene& scene) {
                // Both content scenes have the same root name and component, so ManagerOf can look
                // into either of them.
                scene.CreateRoot("Managers")->AddComponent<TestManager>();
            });
        scenes.LoadScene("Init");
    }

    // Long enough for any unload and load the switches queued.
    void Settle() { RunFor(engine_, 1); }

    // Names come in the scene manager's own order: Init at position 0 and the content scene at 1,
    // the positions LoadSceneAt is given below.
    std::vector<std::string> LoadedScenes() {
        std::vector<std::string> names;
        for (const auto& scene : engine_.Scenes().Scenes()) names.push_back(scene->Name());
        return names;
    }

    // Null while the scene is not loaded. A loaded scene must have a "Managers" root, as MainMenu
    // and Gameplay do.
    TestManager* ManagerOf(const std::string& sceneName) {
        Engine::Scene* scene = engine_.Scenes().GetSceneByName(sceneName);
        return scene ? scene->Find("Managers")->GetComponent<TestManager>() : nullptr;
    }

    Engine::Engine engine_;
    UI::LoadingScreen* screen_ = nullptr;
    SceneInitializer* switcher_ = nullptr;
};

TEST_F(SceneFlowTest, StartUpLoadsTheMainMenuBehindTheSplash) {
    // No frame has run yet, so the name is that of the scene asked for, not of one already loaded.
    EXPECT_EQ(switcher_->ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(screen_->IsSplashShowing());
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Init"})) << "the load runs over frames";
    Settle();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Init", "MainMenu"}));
    EXPECT_TRUE(screen_->IsSplashShowing()) << "the arriving scene hides the splash, not the switch";
}

TEST_F(SceneFlowTest, ASwitchEmptiesThePagesWhileTheOldSceneIsWhole) {
    Settle();
    // A Ref turns null when its component is destroyed, so it can be tested after the scene has
    // gone, where a plain pointer could not.
    const Engine::Ref<TestManager> old = ManagerOf("MainMenu");
    ASSERT_TRUE(old);

    std::vector<std::string> steps;
    // The handler runs inside LoadScene and captures the local steps, so it is removed as soon as
    // that call returns.
    const auto token = switcher_->OnSceneSwitching.Add([&] {
        steps.push_back("pages");
        EXPECT_NE(engine_.Scenes().GetSceneByName("MainMenu"), nullptr);
        EXPECT_TRUE(old) << "the old scene's managers are still there for the pages";
    });
    switcher_->LoadScene("Gameplay", LoadSceneMode::Additive);
    switcher_->OnSceneSwitching.Remove(token);

    EXPECT_EQ(steps, (std::vector<std::string>{"pages"}));
    // No frame has run since LoadScene, so the old scene must still be found here.
    EXPECT_NE(engine_.Scenes().GetSceneByName("MainMenu"), nullptr) << "the unload has only started";
    EXPECT_EQ(switcher_->ActiveSceneName(), "Gameplay") << "named at once";
    EXPECT_TRUE(screen_->IsSplashShowing());
}

TEST_F(SceneFlowTest, AHandedManagerOfTheOldSceneIsLiveOrNullNeverADestroyedOne) {
    Settle();
    const Engine::Ref<TestManager> old = ManagerOf("MainMenu");
    ASSERT_TRUE(old);

    switcher_->LoadScene("Gameplay", LoadSceneMode::Additive);
    // Sixty frames make one second, as long as Settle, but stepping them singly lets the check run
    // at every stage of the unload and load.
    for (int frame = 0; frame < 60; ++frame) {
        engine_.Frame(1.0 / 60);
        // Compared, never dereferenced: a dangling answer must not be touched.
        const TestManager* handed = old.Get();
        // ManagerOf gives null once MainMenu is gone, so a non-null answer passes only while the
        // scene still holds that same component.
        EXPECT_TRUE(handed == nullptr || handed == ManagerOf("MainMenu")) << "frame " << frame;
    }
    EXPECT_FALSE(old) << "the old scene is gone";
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Init", "Gameplay"}));
    EXPECT_NE(ManagerOf("Gameplay"), nullptr);
}

TEST_F(SceneFlowTest, LoadingAtPositionOneReloadsTheContentScene) {
    switcher_->LoadScene("Gameplay", LoadSceneMode::Additive);
    Settle();
    const Engine::Ref<TestManager> first = ManagerOf("Gameplay");
    ASSERT_TRUE(first);

    // Position 1 holds Gameplay itself, so the scene names are alike before and after. Only the
    // emptied first shows that the scene was really replaced.
    switcher_->LoadSceneAt(1, LoadSceneMode::Additive);
    EXPECT_EQ(switcher_->ActiveSceneName(), "Gameplay");
    Settle();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Init", "Gameplay"}));
    EXPECT_FALSE(first) << "the scene was unloaded";
    EXPECT_NE(ManagerOf("Gameplay"), nullptr) << "and loaded anew";
}

TEST_F(SceneFlowTest, QuickSuccessiveSwitchesLeaveOnlyTheLastScene) {
    // The gaps are zero, two and seven frames of 1/60 second, and a full second, so the second
    // request arrives at a different stage of the first switch in each row.
    const struct {
        const char* name;
        double secondsBetween;
    } cases[] = {
        {"in the same frame", 0},
        {"while the old scene unloads", 2.0 / 60},
        {"while the new scene loads", 7.0 / 60},
        {"after the first switch ended", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the start-up load finish before the first row; later rows already begin in
        // MainMenu, where the row before them ended.
        Settle();
        switcher_->LoadScene("Gameplay", LoadSceneMode::Additive);
        RunFor(engine_, c.secondsBetween);
        switcher_->LoadScene("MainMenu", LoadSceneMode::Additive);
        Settle();
        EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Init", "MainMenu"}));
        EXPECT_EQ(switcher_->ActiveSceneName(), "MainMenu");
    }
}

TEST_F(SceneFlowTest, APositionWithNoSceneChangesNothing) {
    Settle();
    // Hidden first, so a splash showing at the end would reveal that the request had started a
    // switch.
    screen_->SetSplashScreen(false, false);
    switcher_->LoadSceneAt(5, LoadSceneMode::Additive);
    Settle();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Init", "MainMenu"}));
    EXPECT_FALSE(screen_->IsSplashShowing());
}

TEST_F(SceneFlowTest, TheGameCountsAsLoadedOnceNotAtLaterSwitches) {
    int loaded = 0;
    const auto token = screen_->OnGameLoaded.Add([&] { ++loaded; });
    Settle();
    // The test scenes do not hide the splash when they arrive, so the test calls Off in their
    // place, here and after the second switch. The count is read at the end and covers both.
    screen_->Off();
    switcher_->LoadScene("Gameplay", LoadSceneMode::Additive);
    EXPECT_TRUE(screen_->IsSplashShowing());
    Settle();
    screen_->Off();
    EXPECT_FALSE(screen_->IsSplashShowing());
    EXPECT_EQ(loaded, 1);
    screen_->OnGameLoaded.Remove(token);
}

TEST_F(SceneFlowTest, RequestsDoNothingOnceTheSwitcherIsGone) {
    Settle();
    // A holder as the init scene's builder wires one: the server-error screen reloads at position 1.
    UI::ServerErrorScreen* errors =
        UI::BuildPersistentPopups(engine_.Scenes().PersistentScene()).serverError.Get();
    errors->sceneSwitcher = switcher_;
    // The object goes at the end of a frame, so Settle has to run before the holder's reference
    // can be seen empty.
    Engine::Destroy(switcher_->gameObject());
    Settle();
    EXPECT_FALSE(errors->sceneSwitcher);
    screen_->SetSplashScreen(false, false);
    // Taken before the click, since a reload would leave the same scene names but empty this
    // reference.
    const Engine::Ref<TestManager> menu = ManagerOf("MainMenu");
    errors->ShowServerErrorPopup("Match ended by the server", true, 1);
    // With a live switcher this click would reload position 1, where MainMenu is. With the
    // reference empty it must do nothing, not even show the splash.
    errors->okButton->OnClick.Invoke();
    Settle();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Init", "MainMenu"}));
    EXPECT_TRUE(menu) << "not reloaded";
    EXPECT_FALSE(screen_->IsSplashShowing());
}

TEST(FirstPageTest, ReturnFromAMatchStaysSignedInAndTheFlagIsUsedOnce) {
    Engine::Prefs prefs;
    // The preferences are registered by address and prefs is a local, so the registration is
    // cleared at the end of the test.
    Engine::Prefs::SetCurrent(&prefs);
    ASSERT_FALSE(SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}}).has_value());
    constexpr const char* Key = "isComingFromGameplayScene";
    // A stored number other than 0 counts as set, so -3 gives SignedIn as 1 does. Text that is not
    // a number counts as unset.
    const struct {
        const char* name;
        std::optional<int> storedInt;
        std::optional<std::string> storedText;
        FirstPage expected;
    } cases[] = {
        {"absent", std::nullopt, std::nullopt, FirstPage::Login},
        {"zero", 0, std::nullopt, FirstPage::Login},
        {"one", 1, std::nullopt, FirstPage::SignedIn},
        {"any other number", -3, std::nullopt, FirstPage::SignedIn},
        {"not a number", std::nullopt, "yes", FirstPage::Login},
    };
    for (const auto& c : cases) {
        if (c.storedInt) SecuredPlayerPrefs::SetInt(Key, *c.storedInt);
        if (c.storedText) SecuredPlayerPrefs::SetString(Key, *c.storedText);
        EXPECT_EQ(ChooseFirstPage(), c.expected) << c.name;
        // The flag goes even when it was 0 or unreadable. This also keeps the rows apart, as each
        // one starts without the key.
        EXPECT_FALSE(SecuredPlayerPrefs::HasKey(Key)) << c.name;
        EXPECT_EQ(ChooseFirstPage(), FirstPage::Login) << c.name << ": a second visit starts at the login";
    }
    Engine::Prefs::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Zorvik::Core
