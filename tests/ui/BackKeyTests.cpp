/*
 * Drives the back key through queued input and checks who gets it: the current page of PageStacker
 * first, then the exit popup that the handler holds as its fallback page. The popup joins the same
 * static stack when it opens, so a further back key closes it, and quitting takes a tap on Yes.
 * The fixture tests attach a handler to a bare canvas. The last test loads the app's real scenes
 * in its own engine and clears the stack itself.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/EventSystem.h"
#include "engine/Lifecycle.h"
#include "scenes/SceneRegistry.h"
#include "ui/BackKeyHandler.h"
#include "ui/ExitPopup.h"
#include "ui/PageStacker.h"
#include "ui/PopupBuilders.h"

namespace Zorvik::UI {
namespace {

constexpr const char* NoPath = "Test/ExitPopup/Popup/Panel/ExitNoButton";
constexpr const char* YesPath = "Test/ExitPopup/Popup/Panel/ExitYesButton";

class BackKeyTest : public Testing::UiFixture {
protected:
    void SetUp() override {
        Engine::GameObject* root = scene_->CreateRoot("Canvas");
        root->Rect().Stretch();
        {
            const Engine::BuildScope scope;
            handler_ = AttachBackKeyHandler(root);
        }
        // The handler's fallback page is the exit popup. The assertion ends SetUp before a test
        // can use a null pointer.
        exitPopup_ = static_cast<ExitPopup*>(handler_->fallbackPage.Get());
        ASSERT_NE(exitPopup_, nullptr);
        page_ = MakePage("ProfilePage");
    }

    bool ExitShown() const { return exitPopup_->IsActive(); }

    BackKeyHandler* handler_ = nullptr;
    ExitPopup* exitPopup_ = nullptr;
    Testing::CountingPage* page_ = nullptr;
};

TEST_F(BackKeyTest, TheBackKeyClosesTheCurrentPageBeforeItAsksToExit) {
    PageStacker::AddPage(page_);
    PressBack();
    EXPECT_FALSE(page_->IsActive());
    EXPECT_FALSE(ExitShown());

    PressBack();
    EXPECT_TRUE(ExitShown());
    EXPECT_EQ(exitPopup_->title->Text(), "Exit");
    EXPECT_EQ(exitPopup_->question->Text(), ExitPopup::QuestionEnglish);

    // The popup was pushed as the current page by the second key, so the third one closes it
    // instead of confirming the exit.
    PressBack();
    EXPECT_FALSE(ExitShown()) << "the exit popup is a page like any other";
    EXPECT_FALSE(engine_.QuitRequested());
}

TEST_F(BackKeyTest, RemovingTheBottomPageLeavesTheNextBackKeyToTheExitPopup) {
    Testing::CountingPage* lower = MakePage("HomePage");
    PageStacker::AddPage(lower);
    PageStacker::AddPage(page_);
    // Nothing lies below the bottom page to take over, so the current page becomes null although
    // page_ is still stacked. The handler looks at the current page, not at the top of the stack,
    // and so falls back to the exit popup.
    PageStacker::RemovePage(lower);  // out of order: nothing is current now, though page still shows
    ASSERT_EQ(PageStacker::CurrentPage(), nullptr);

    PressBack();

    EXPECT_TRUE(ExitShown());
    EXPECT_EQ(PageStacker::CurrentPage(), exitPopup_);
}

TEST_F(BackKeyTest, AnOpenWebPageKeepsTheBackKey) {
    // The flag blocks both outcomes: first the exit question with no page open, then the closing
    // of an open page.
    handler_->webPageOpen = true;
    PressBack();
    EXPECT_FALSE(ExitShown());
    PageStacker::AddPage(page_);
    PressBack();
    EXPECT_TRUE(page_->IsActive());

    handler_->webPageOpen = false;
    PressBack();
    EXPECT_FALSE(page_->IsActive());
}

TEST_F(BackKeyTest, NoClosesTheExitPopupAndYesQuits) {
    PressBack();
    Tap(NoPath);
    EXPECT_FALSE(ExitShown());
    // A count of zero shows that No took the popup off the stack and did not merely hide it.
    EXPECT_EQ(PageStacker::GetPageCount(), 0);
    EXPECT_FALSE(engine_.QuitRequested());

    PressBack();
    Tap(YesPath);
    EXPECT_TRUE(engine_.QuitRequested());
}

// The lobby as the app builds it: its back key reaches the exit popup above the splash.
TEST(BackKeyInLobbyTest, TheLobbyAsksToExitAndNoClosesTheQuestion) {
    // The stack is static and outlives any engine, so it is emptied before the scenes load and
    // again after they are unloaded.
    PageStacker::Refresh();
    Scenes::GameContext context;
    Engine::Engine engine;
    Scenes::RegisterScenes(engine.Scenes(), context);
    engine.Scenes().LoadScene("Init");
    // Half a second of frames gives the Init scene time to bring up MainMenu.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
    const auto at = [&](const char* path) { return engine.Scenes().FindByPath(path); };
    ASSERT_NE(at("MainMenu/ExitPopup"), nullptr);

    engine.GetInput().QueueKey(Engine::Key::Back);
    engine.Frame(1.0 / 60);
    Engine::GameObject* no = at("MainMenu/ExitPopup/Popup/Panel/ExitNoButton");
    ASSERT_TRUE(no->ActiveInHierarchy());
    // The ray hits a child of the button, such as its caption, so the parent is compared. An
    // object lying over the button would be hit instead and fail the check.
    EXPECT_EQ(engine.Events().Raycast(no->ScreenRect().Center())->Parent(), no) << "nothing covers it";

    // The centre is read once, so press and release land on the same point even if the button
    // changes between the two frames.
    const Engine::Vec2 centre = no->ScreenRect().Center();
    engine.GetInput().QueuePointer({Engine::PointerEvent::Type::Down, centre, {}});
    engine.Frame(1.0 / 60);
    engine.GetInput().QueuePointer({Engine::PointerEvent::Type::Up, centre, {}});
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(no->ActiveInHierarchy());
    EXPECT_FALSE(engine.QuitRequested());
    engine.Scenes().UnloadAll();
    PageStacker::Refresh();
}

}  // namespace
}  // namespace Zorvik::UI
