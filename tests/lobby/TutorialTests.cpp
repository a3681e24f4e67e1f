/*
 * Checks a paged tutorial: it is shown once per device, its pages turn by button and by swipe, and
 * it reports each step through an event. The fixture loads a menu scene whose builder creates the
 * tutorial, then subscribes to the event so that steps_ collects (completed, page) pairs in order.
 * The tests drive the tutorial through its click methods or queued pointer events and compare the
 * shown page, the visible buttons and steps_. Unloading the scene destroys the tutorial, after
 * which only steps_ and live_ may be read.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Input.h"
#include "lobby/JoinTestFixture.h"
#include "lobby/history/TutorialPanel.h"

namespace Zorvik::Lobby {
namespace {

using Step = std::pair<bool, int>;

class TutorialTest : public Testing::LobbyTest {
protected:
    TutorialTest() {
        scene_ =
            LoadScene("MainMenu", [this](Engine::Scene& menu) { tutorial_ = BuildTournamentTutorial(menu); });
        // tutorial_ is a plain pointer that dangles once the scene is unloaded; live_ turns false
        // then, which is why the destructor asks it and not tutorial_.
        live_ = Engine::Ref<TournamentTutorial>(tutorial_);
        token_ = tutorial_->OnTutorialStep.Add(
            [this](bool completed, int page) { steps_.emplace_back(completed, page); });
    }
    // A test that unloaded the scene took the tutorial, and its event, with it.
    ~TutorialTest() override {
        if (live_) live_->OnTutorialStep.Remove(token_);
    }

    // Which buttons show, and which page.
    std::vector<bool> Buttons() const {
        return {tutorial_->previousButton->gameObject()->ActiveSelf(),
                tutorial_->nextButton->gameObject()->ActiveSelf(),
                tutorial_->finishButton->gameObject()->ActiveSelf()};
    }
    int ShownPage() const {
        int shown = 0;
        // Gives the one-based number of the only active panel, 0 when none is active, and -1 as
        // soon as a second one is, so two overlapping pages cannot pass for one.
        for (std::size_t i = 0; i < tutorial_->tutorialPanels.size(); ++i)
            if (tutorial_->tutorialPanels[i]->ActiveSelf()) shown = shown == 0 ? static_cast<int>(i) + 1 : -1;
        return shown;
    }
    void Drag(float dx) {
        Engine::Input& input = engine_.GetInput();
        input.QueuePointer({Engine::PointerEvent::Type::Down, {400, 600}, {}});
        input.QueuePointer({Engine::PointerEvent::Type::Move, {400 + dx / 2, 600}, {}});
        input.QueuePointer({Engine::PointerEvent::Type::Up, {400 + dx, 600}, {}});
        // A single frame handles the whole gesture, down, move and up. A negative dx is a drag to
        // the left, which goes forward.
        Frames(1);
    }

    Engine::Scene* scene_ = nullptr;
    TournamentTutorial* tutorial_ = nullptr;
    Engine::Ref<TournamentTutorial> live_;
    std::vector<Step> steps_;
    Engine::EventToken token_ = 0;
};

TEST_F(TutorialTest, ShownOnceOnThisDevice) {
    using Core::PlayerPrefsConstants;
    Core::SecuredPlayerPrefs::DeleteKey(PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE);
    EXPECT_TRUE(TournamentTutorial::ShowOnce());
    Frames(1);
    EXPECT_TRUE(tutorial_->IsActive());
    EXPECT_TRUE(Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE));
    tutorial_->OnFinishBtnClick();
    EXPECT_FALSE(TournamentTutorial::ShowOnce());
    EXPECT_FALSE(tutorial_->IsActive());
}

TEST_F(TutorialTest, ButtonsWalkThePagesAndFinishReportsTheLastOne) {
    UI::PageStacker::AddPage(tutorial_);
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    tutorial_->OnPreviousBtnClick();
    EXPECT_EQ(ShownPage(), 1) << "no page before the first";
    tutorial_->OnNextBtnClick();
    EXPECT_EQ(ShownPage(), 2);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false}));
    tutorial_->OnNextBtnClick();
    tutorial_->OnNextBtnClick();
    EXPECT_EQ(ShownPage(), 3);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, true}));
    tutorial_->OnPreviousBtnClick();
    tutorial_->OnNextBtnClick();
    tutorial_->OnFinishBtnClick();
    EXPECT_FALSE(tutorial_->IsActive());
    // Next reports the page being left and Finish the page it closes on. Previous reports nothing,
    // and neither does Next on page 3.
    EXPECT_EQ(steps_, (std::vector<Step>{{true, 1}, {true, 2}, {true, 2}, {true, 3}}));
    engine_.Scenes().UnloadAll();
    EXPECT_EQ(steps_.size(), 4u) << "a finished tutorial is not reported as dropped";
}

TEST_F(TutorialTest, SwipesBeyondTheThresholdTurnPages) {
    UI::PageStacker::AddPage(tutorial_);
    Frames(1);
    // Each pair is a drag and the page expected after it, starting from page 1. A drag of 20
    // leaves the page as it is and one of 30 turns it; -200 on page 3 has nowhere to go.
    const std::pair<float, int> drags[] = {{-20, 1}, {-30, 2}, {-30, 3}, {-200, 3}, {30, 2}, {20, 2}};
    for (const auto& [dx, page] : drags) {
        Drag(dx);
        EXPECT_EQ(tutorial_->currentTutorial, page) << "drag " << dx;
    }
    EXPECT_EQ(ShownPage(), 2);
    EXPECT_EQ(steps_, (std::vector<Step>{{true, 1}, {true, 2}, {true, 1}}));
}

TEST_F(TutorialTest, LeavingTheSceneMidwayReportsTheDrop) {
    UI::PageStacker::AddPage(tutorial_);
    tutorial_->OnNextBtnClick();
    // Drops the {true, 1} that Next reported, leaving only what the unload adds.
    steps_.clear();
    engine_.Scenes().UnloadAll();
    EXPECT_EQ(steps_, (std::vector<Step>{{false, 2}}));
}

}  // namespace
}  // namespace Zorvik::Lobby
