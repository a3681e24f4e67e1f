/*
 * Opens one popup again and again and checks that the latest activation alone decides its title,
 * text, caption and Okay action. A plain message closes on Okay, while a caller's action runs and
 * leaves the popup open. Server errors use the same popup, except for some codes that it refuses
 * and reports as not shown. The popup is reused within a test, so the loops hide it between cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "ui/GenericPopup.h"
#include "ui/PopupBuilders.h"

namespace Zorvik::UI {
namespace {

constexpr const char* OkayPath = "Test/GenericPopup/PopUp/Panel/OkayButton";

class GenericPopupTest : public Testing::UiFixture {
protected:
    void SetUp() override {
        // The popup comes from the app's own builder, so the tests cover its real wiring and
        // OkayPath has to match the hierarchy that the builder creates.
        popup_ = BuildPersistentPopups(*scene_).popup.Get();
        ASSERT_NE(popup_, nullptr);
    }

    std::string Title() const { return popup_->title->Text(); }
    std::string Content() const { return popup_->content->Text(); }
    std::string Caption() const { return popup_->buttonName->Text(); }
    void PressOkay() { Tap(OkayPath); }

    GenericPopup* popup_ = nullptr;
};

// Each pair runs two activations without a close between them. This is where a listener or caption
// from the first could survive into the second, so all four orders of the two forms are covered.
TEST_F(GenericPopupTest, EachActivationOwnsTheOkayButtonAlone) {
    enum class Form { Closing, WithAction };
    const struct {
        const char* name;
        Form first;
        Form second;
    } cases[] = {
        {"a caller's action, then a plain message", Form::WithAction, Form::Closing},
        {"two callers' actions", Form::WithAction, Form::WithAction},
        {"a plain message, then a caller's action", Form::Closing, Form::WithAction},
        {"the same message twice", Form::Closing, Form::Closing},
    };
    for (const auto& c : cases) {
        int firstRuns = 0;
        int secondRuns = 0;
        // Text ends in the activation's number and each action has its own counter, so a leftover
        // shows which activation it came from.
        const auto activate = [&](Form form, const std::string& text, int& runs) {
            if (form == Form::Closing)
                popup_->ActivatePopup("Title " + text, "Content " + text);
            else
                popup_->ActivatePopup("Title " + text, "Content " + text, "Button " + text,
                                      [&runs] { ++runs; });
        };
        activate(c.first, "1", firstRuns);
        activate(c.second, "2", secondRuns);
        EXPECT_EQ(Title(), "Title 2") << c.name;
        EXPECT_EQ(Content(), "Content 2") << c.name;
        EXPECT_EQ(Caption(), c.second == Form::Closing ? "Okay" : "Button 2")
            << c.name << ": a plain message never shows an earlier caller's caption";

        PressOkay();

        // If activations added listeners instead of replacing them, the first action would run
        // here too.
        EXPECT_EQ(firstRuns, 0) << c.name;
        EXPECT_EQ(secondRuns, c.second == Form::WithAction ? 1 : 0) << c.name;
        EXPECT_EQ(popup_->IsShowing(), c.second == Form::WithAction)
            << c.name << ": a caller's action keeps the popup open unless it closes it";
        // After a caller's action the popup is still open, so it is hidden before the next case.
        // For the plain form this is a second, harmless close.
        popup_->DeactivatePopup();
    }
}

TEST_F(GenericPopupTest, DeactivateDropsTheOkayActionAndAMissingActionStillCloses) {
    int runs = 0;
    popup_->ActivatePopup("Join", "Join this table?", "JOIN", [&] { ++runs; });
    popup_->DeactivatePopup();
    EXPECT_FALSE(popup_->IsShowing());
    // A hidden button cannot be tapped, so the event is raised directly. This proves that the
    // action was dropped and not just made unreachable.
    popup_->okayButton->OnClick.Invoke();
    EXPECT_EQ(runs, 0);

    // With a null action, Okay falls back to closing, so a popup can never be left without a way
    // out through that button.
    popup_->ActivatePopup("Note", "Nothing to do", "CLOSE", nullptr);
    PressOkay();
    EXPECT_FALSE(popup_->IsShowing());
}

// The return value tells the caller whether the popup took the error. For 1004, 1006, 1017 and
// 1058 it is false and the popup stays hidden; 1001 and 500 stand for codes that are shown under
// the title ERROR.
TEST_F(GenericPopupTest, ServerErrorsOpenThePopupUnlessTheirCallerPresentsThem) {
    const struct {
        int code;
        bool shown;
    } cases[] = {{1004, false}, {1006, false}, {1017, false}, {1058, false}, {1001, true}, {500, true}};
    for (const auto& c : cases) {
        // Starting hidden means that a popup seen afterwards was opened by this call.
        popup_->DeactivatePopup();
        EXPECT_EQ(popup_->ShowServerError(c.code, "Tournament is full"), c.shown) << c.code;
        EXPECT_EQ(popup_->IsShowing(), c.shown) << c.code;
        if (!c.shown) continue;
        EXPECT_EQ(Title(), "ERROR") << c.code;
        EXPECT_EQ(Content(), "Tournament is full") << c.code;
        PressOkay();
        EXPECT_FALSE(popup_->IsShowing()) << c.code;
    }
}

TEST_F(GenericPopupTest, TheBackdropCatchesTapsMeantForTheSceneBelow) {
    int clicks = 0;
    Engine::GameObject* below = scene_->CreateRoot("PlayButton");
    below->Rect().Center({300, 100}, {0, 300});
    below->AddComponent<Engine::Image>();
    below->AddComponent<Engine::Button>()->OnClick.Add([&] { ++clicks; });

    popup_->ActivatePopup("Error", "Something went wrong");
    // The same tap at the same place is made twice. It reaches the button only after Okay has
    // closed the popup, which shows that the popup blocked it and not the button's own setup.
    Tap(below);
    EXPECT_EQ(clicks, 0);
    PressOkay();
    Tap(below);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Zorvik::UI
