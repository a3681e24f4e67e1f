#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerPrefsConstants.h"
#include "engine/Input.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/GameplayPanels.h"
#include "gameplay/panels/GameplayUIController.h"
#include "gameplay/panels/MatchPanelsFixture.h"
#include "gameplay/panels/MiscellaneousPanel.h"
#include "gameplay/panels/SideMenuGameplayScreenController.h"

namespace Zorvik::GamePlay {
namespace {

using Core::PlayerPrefsConstants;

class InMatchPagesTest : public Testing::MatchPanelsFixture {
protected:
    InMatchPagesTest() {
        build = [this](Engine::Scene& s) {
            events = s.CreateRoot("MatchEvents")->AddComponent<PublisherEvent>();
            leaveToken = events->OnLeavePanel.Add([this] { ++leaves; });
            panels = BuildGameplayPanels(s, match, *events);
            panels.removedPage->sceneSwitcher = sceneSwitcher;
        };
        GameStartEventData start;
        start.prize_pool = 250;
        match.gameStartData = std::make_shared<GameStartEventData>(start);
    }
    ~InMatchPagesTest() override {
        if (events) events->OnLeavePanel.Remove(leaveToken);
    }
    void Start() {
        Load();
        UI::PageStacker::AddPage(panels.overlay);
        RunFor(Dt);
    }
    void Back() {
        engine.GetInput().QueueKey(Engine::Key::Back);
        RunFor(Dt);
    }
    void Tap(const Engine::Ref<Engine::Button>& button) { button->onClick.Invoke(); }

    GameplayPanels panels;
    // Goes with the match scene when a test quits to the lobby.
    Engine::Ref<PublisherEvent> events;
    int leaves = 0;
    std::vector<std::string>& loads = sceneLoads;
    Engine::EventToken leaveToken = 0;
};

TEST_F(InMatchPagesTest, TheBackKeyClosesThePageOnTopOrOpensTheSideMenu) {
    Start();
    EXPECT_EQ(panels.ui->prizePoolText->Text(), "250");
    EXPECT_EQ(panels.overlay->buildVersionText->Text(), "01.00.93");
    EXPECT_FALSE(panels.overlay->buildVersionText->gameObject()->ActiveSelf());
    Back();
    EXPECT_TRUE(panels.sideMenu->IsActive());
    Back();
    EXPECT_FALSE(panels.sideMenu->IsActive());

    Tap(panels.ui->menuButton);
    ASSERT_TRUE(panels.sideMenu->IsActive());
    Tap(panels.sideMenu->leaveGameButton);
    EXPECT_FALSE(panels.sideMenu->IsActive());
    EXPECT_TRUE(panels.leavePopup->IsActive());
    Back();
    EXPECT_FALSE(panels.leavePopup->IsActive());
    EXPECT_EQ(leaves, 0);
}

TEST_F(InMatchPagesTest, YesInTheLeaveConfirmationLeavesNoStays) {
    Start();
    Tap(panels.ui->backButton);
    ASSERT_TRUE(panels.leavePopup->IsActive());
    Tap(panels.leavePopup->noButton);
    EXPECT_FALSE(panels.leavePopup->IsActive());
    EXPECT_EQ(leaves, 0);

    Tap(panels.ui->menuButton);
    Tap(panels.ui->backButton);
    EXPECT_FALSE(panels.sideMenu->IsActive()) << "the header's back closes the side menu first";
    ASSERT_TRUE(panels.leavePopup->IsActive());
    Tap(panels.leavePopup->yesButton);
    EXPECT_FALSE(panels.leavePopup->IsActive());
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE), 1);
    Tap(panels.leavePopup->yesButton);
    EXPECT_EQ(leaves, 1) << "a closed popup's buttons are unwired";
}

TEST_F(InMatchPagesTest, ClosingTheOverlayClosesTheMenuPagesAndSpectatorsSeeNoGuides) {
    match.isSpectator = true;
    Start();
    Tap(panels.ui->menuButton);
    EXPECT_FALSE(panels.sideMenu->boosterGuideButton->gameObject()->ActiveSelf());
    EXPECT_FALSE(panels.sideMenu->pointsGuideButton->gameObject()->ActiveSelf());
    EXPECT_TRUE(panels.sideMenu->leaveGameButton->gameObject()->ActiveSelf());
    UI::PageStacker::RemovePage(panels.overlay);
    EXPECT_FALSE(panels.overlay->IsActive());
    EXPECT_FALSE(panels.sideMenu->IsActive());
}

TEST_F(InMatchPagesTest, TheToastAndTheReachHomeBannerShowForTwoSeconds) {
    Start();
    events->OnSetToastMessage.Invoke("3 times six, turn skipped.");
    ASSERT_TRUE(panels.overlay->toast->ActiveSelf());
    EXPECT_EQ(panels.overlay->toastText->Text(), "3 times six, turn skipped.");
    events->OnShowReachHome.Invoke();
    EXPECT_TRUE(panels.ui->reachHomePopup->ActiveSelf());
    EXPECT_EQ(match.reachedHomeCount, 1);
    RunFor(1.9);
    EXPECT_TRUE(panels.overlay->toast->ActiveSelf());
    EXPECT_TRUE(panels.ui->reachHomePopup->ActiveSelf());
    RunFor(0.2);
    EXPECT_FALSE(panels.overlay->toast->ActiveSelf());
    EXPECT_FALSE(panels.ui->reachHomePopup->ActiveSelf());

    events->OnPawnClicked.Invoke();
    events->OnPawnClicked.Invoke();
    EXPECT_EQ(panels.ui->tapCounterText->Text(), "Pawn 2");
    EXPECT_FALSE(panels.ui->tapCounterText->gameObject()->ActiveSelf());
}

TEST_F(InMatchPagesTest, TheHintHandShowsOnlyOnTheFirstTurnOfAMatch) {
    Start();
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_FIRST_GAME, 0);
    Engine::GameObject* hand = panels.ui->handPointer.Get();
    const float home = hand->Rect().anchoredPosition.x;
    panels.ui->AnimateHandSymbol(true);
    ASSERT_TRUE(hand->ActiveSelf());
    EXPECT_TRUE(Logged("##Starting Animation"));
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::IS_FIRST_GAME), 1);
    RunFor(GameplayUIController::HandSeconds);
    EXPECT_NEAR(hand->Rect().anchoredPosition.x, home + GameplayUIController::HandTravel, 1);
    RunFor(GameplayUIController::HandSeconds);
    EXPECT_NEAR(hand->Rect().anchoredPosition.x, home, 1) << "and back";
    panels.ui->AnimateHandSymbol(false);
    EXPECT_FALSE(hand->ActiveSelf());
    panels.ui->AnimateHandSymbol(true);
    EXPECT_FALSE(hand->ActiveSelf()) << "already shown in this match";
}

TEST_F(InMatchPagesTest, TheRemovedPlayerPageOpensItselfAndQuitsToTheLobby) {
    match.roomLeftData = std::make_shared<UserRoomLeftEventData>();
    Load();
    ASSERT_TRUE(panels.removedPage->IsActive());
    Tap(panels.removedPage->quitButton);
    EXPECT_FALSE(panels.removedPage->IsActive());
    EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
    engine.Scenes().UnloadAll();
    EXPECT_FALSE(match.roomLeftData) << "forgotten with the page";
}

}  // namespace
}  // namespace Zorvik::GamePlay
