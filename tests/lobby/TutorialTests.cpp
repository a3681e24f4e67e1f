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
        scene =
            LoadScene("MainMenu", [this](Engine::Scene& menu) { tutorial = BuildTournamentTutorial(menu); });
        live = Engine::Ref<TournamentTutorial>(tutorial);
        token = tutorial->OnTutorialStep.Add(
            [this](bool completed, int page) { steps.emplace_back(completed, page); });
    }
    // A test that unloaded the scene took the tutorial, and its event, with it.
    ~TutorialTest() override {
        if (live) live->OnTutorialStep.Remove(token);
    }

    // Which buttons show, and which page.
    std::vector<bool> Buttons() const {
        return {tutorial->previousButton->gameObject()->ActiveSelf(),
                tutorial->nextButton->gameObject()->ActiveSelf(),
                tutorial->finishButton->gameObject()->ActiveSelf()};
    }
    int ShownPage() const {
        int shown = 0;
        for (std::size_t i = 0; i < tutorial->tutorialPanels.size(); ++i)
            if (tutorial->tutorialPanels[i]->ActiveSelf()) shown = shown == 0 ? static_cast<int>(i) + 1 : -1;
        return shown;
    }
    void Drag(float dx) {
        Engine::Input& input = engine.GetInput();
        input.QueuePointer({Engine::PointerEvent::Type::Down, {400, 600}, {}});
        input.QueuePointer({Engine::PointerEvent::Type::Move, {400 + dx / 2, 600}, {}});
        input.QueuePointer({Engine::PointerEvent::Type::Up, {400 + dx, 600}, {}});
        Frames(1);
    }

    Engine::Scene* scene = nullptr;
    TournamentTutorial* tutorial = nullptr;
    Engine::Ref<TournamentTutorial> live;
    std::vector<Step> steps;
    Engine::EventToken token = 0;
};

TEST_F(TutorialTest, ShownOnceOnThisDevice) {
    using Core::PlayerPrefsConstants;
    Core::SecuredPlayerPrefs::DeleteKey(PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE);
    EXPECT_TRUE(TournamentTutorial::ShowOnce());
    Frames(1);
    EXPECT_TRUE(tutorial->IsActive());
    EXPECT_TRUE(Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE));
    tutorial->OnFinishBtnClick();
    EXPECT_FALSE(TournamentTutorial::ShowOnce());
    EXPECT_FALSE(tutorial->IsActive());
}

TEST_F(TutorialTest, ButtonsWalkThePagesAndFinishReportsTheLastOne) {
    UI::PageStacker::AddPage(tutorial);
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    tutorial->OnPreviousBtnClick();
    EXPECT_EQ(ShownPage(), 1) << "no page before the first";
    tutorial->OnNextBtnClick();
    EXPECT_EQ(ShownPage(), 2);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false}));
    tutorial->OnNextBtnClick();
    tutorial->OnNextBtnClick();
    EXPECT_EQ(ShownPage(), 3);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, true}));
    tutorial->OnPreviousBtnClick();
    tutorial->OnNextBtnClick();
    tutorial->OnFinishBtnClick();
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_EQ(steps, (std::vector<Step>{{true, 1}, {true, 2}, {true, 2}, {true, 3}}));
    engine.Scenes().UnloadAll();
    EXPECT_EQ(steps.size(), 4u) << "a finished tutorial is not reported as dropped";
}

TEST_F(TutorialTest, SwipesBeyondTheThresholdTurnPages) {
    UI::PageStacker::AddPage(tutorial);
    Frames(1);
    const std::pair<float, int> drags[] = {{-20, 1}, {-30, 2}, {-30, 3}, {-200, 3}, {30, 2}, {20, 2}};
    for (const auto& [dx, page] : drags) {
        Drag(dx);
        EXPECT_EQ(tutorial->currentTutorial, page) << "drag " << dx;
    }
    EXPECT_EQ(ShownPage(), 2);
    EXPECT_EQ(steps, (std::vector<Step>{{true, 1}, {true, 2}, {true, 1}}));
}

TEST_F(TutorialTest, LeavingTheSceneMidwayReportsTheDrop) {
    UI::PageStacker::AddPage(tutorial);
    tutorial->OnNextBtnClick();
    steps.clear();
    engine.Scenes().UnloadAll();
    EXPECT_EQ(steps, (std::vector<Step>{{false, 2}}));
}

}  // namespace
}  // namespace Zorvik::Lobby
