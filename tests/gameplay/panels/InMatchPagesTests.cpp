/*
 * Checks the pages a player meets during a match: the overlay with its header, the side menu, the
 * leave confirmation, the short notices, the hint hand and the page for a removed player.
 * BuildGameplayPanels ties them to one PublisherEvent; the tests click buttons, queue the Back key
 * or raise events on it, then read which pages are active. Tests other than the removed-player one
 * call Start(), which loads the scenes and opens the overlay. What leaves the match is seen
 * through leaves_ and the recorded scene loads.
 */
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
        build_ = [this](Engine::Scene& s) {
            // The event object has to exist before the panels, which are handed it when they are
            // built.
            events_ = s.CreateRoot("MatchEvents")->AddComponent<PublisherEvent>();
            leaveToken_ = events_->OnLeavePanel.Add([this] { ++leaves_; });
            panels_ = BuildGameplayPanels(s, match_, *events_);
            panels_.removedPage->sceneSwitcher = sceneSwitcher_;
        };
        GameStartEventData start;
        start.prize_pool = 250;
        match_.gameStartData = std::make_shared<GameStartEventData>(start);
    }
    ~InMatchPagesTest() override {
        // The handler captures this test, so it comes off before the fixture's destructor unloads
        // the scene. events_ is empty if the test has already unloaded it.
        if (events_) events_->OnLeavePanel.Remove(leaveToken_);
    }
    void Start() {
        Load();
        UI::PageStacker::AddPage(panels_.overlay);
        RunFor(Dt);
    }
    void Back() {
        // The key is only queued here; the frame that follows delivers it.
        engine_.GetInput().QueueKey(Engine::Key::Back);
        RunFor(Dt);
    }
    // Raises the click event itself, with no pointer input, so a button on a closed page can be
    // tapped too. The check for unwired buttons depends on that.
    void Tap(const Engine::Ref<Engine::Button>& button) { button->OnClick.Invoke(); }

    GameplayPanels panels_;
    // Goes with the match scene when a test quits to the lobby.
    Engine::Ref<PublisherEvent> events_;
    int leaves_ = 0;
    std::vector<std::string>& loads_ = sceneLoads_;
    Engine::EventToken leaveToken_ = 0;
};

TEST_F(InMatchPagesTest, TheBackKeyClosesThePageOnTopOrOpensTheSideMenu) {
    Start();
    EXPECT_EQ(panels_.ui->prizePoolText->Text(), "250");
    EXPECT_EQ(panels_.overlay->buildVersionText->Text(), "01.00.93");
    // The version text is filled in while its object stays hidden.
    EXPECT_FALSE(panels_.overlay->buildVersionText->gameObject()->ActiveSelf());
    // With only the overlay open, Back opens the side menu; with the menu on top, the same key
    // closes it.
    Back();
    EXPECT_TRUE(panels_.sideMenu->IsActive());
    Back();
    EXPECT_FALSE(panels_.sideMenu->IsActive());

    Tap(panels_.ui->menuButton);
    ASSERT_TRUE(panels_.sideMenu->IsActive());
    Tap(panels_.sideMenu->leaveGameButton);
    EXPECT_FALSE(panels_.sideMenu->IsActive());
    EXPECT_TRUE(panels_.leavePopup->IsActive());
    // Back on the confirmation counts as a no: it closes and raises no leave event.
    Back();
    EXPECT_FALSE(panels_.leavePopup->IsActive());
    EXPECT_EQ(leaves_, 0);
}

TEST_F(InMatchPagesTest, YesInTheLeaveConfirmationLeavesNoStays) {
    Start();
    Tap(panels_.ui->backButton);
    ASSERT_TRUE(panels_.leavePopup->IsActive());
    Tap(panels_.leavePopup->noButton);
    EXPECT_FALSE(panels_.leavePopup->IsActive());
    EXPECT_EQ(leaves_, 0);

    Tap(panels_.ui->menuButton);
    Tap(panels_.ui->backButton);
    EXPECT_FALSE(panels_.sideMenu->IsActive()) << "the header's back closes the side menu first";
    ASSERT_TRUE(panels_.leavePopup->IsActive());
    Tap(panels_.leavePopup->yesButton);
    EXPECT_FALSE(panels_.leavePopup->IsActive());
    EXPECT_EQ(leaves_, 1);
    // Yes also writes this flag to the preferences, which outlive the match scene.
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE), 1);
    Tap(panels_.leavePopup->yesButton);
    EXPECT_EQ(leaves_, 1) << "a closed popup's buttons are unwired";
}

TEST_F(InMatchPagesTest, ClosingTheOverlayClosesTheMenuPagesAndSpectatorsSeeNoGuides) {
    // Set before Start() so that it is in place when the menu is built and opened. Only the two
    // guide buttons go; leaving stays possible.
    match_.isSpectator = true;
    Start();
    Tap(panels_.ui->menuButton);
    EXPECT_FALSE(panels_.sideMenu->boosterGuideButton->gameObject()->ActiveSelf());
    EXPECT_FALSE(panels_.sideMenu->pointsGuideButton->gameObject()->ActiveSelf());
    EXPECT_TRUE(panels_.sideMenu->leaveGameButton->gameObject()->ActiveSelf());
    // The side menu is still open here, so removing the overlay alone has to close it.
    UI::PageStacker::RemovePage(panels_.overlay);
    EXPECT_FALSE(panels_.overlay->IsActive());
    EXPECT_FALSE(panels_.sideMenu->IsActive());
}

TEST_F(InMatchPagesTest, TheToastAndTheReachHomeBannerShowForTwoSeconds) {
    Start();
    events_->OnSetToastMessage.Invoke("3 times six, turn skipped.");
    ASSERT_TRUE(panels_.overlay->toast->ActiveSelf());
    EXPECT_EQ(panels_.overlay->toastText->Text(), "3 times six, turn skipped.");
    events_->OnShowReachHome.Invoke();
    EXPECT_TRUE(panels_.ui->reachHomePopup->ActiveSelf());
    EXPECT_EQ(match_.reachedHomeCount, 1);
    // Checks at 1.9 and 2.1 seconds sit on either side of the two-second mark, with room for frame
    // rounding.
    RunFor(1.9);
    EXPECT_TRUE(panels_.overlay->toast->ActiveSelf());
    EXPECT_TRUE(panels_.ui->reachHomePopup->ActiveSelf());
    RunFor(0.2);
    EXPECT_FALSE(panels_.overlay->toast->ActiveSelf());
    EXPECT_FALSE(panels_.ui->reachHomePopup->ActiveSelf());

    // Clicks are counted into the label although its object is hidden.
    events_->OnPawnClicked.Invoke();
    events_->OnPawnClicked.Invoke();
    EXPECT_EQ(panels_.ui->tapCounterText->Text(), "Pawn 2");
    EXPECT_FALSE(panels_.ui->tapCounterText->gameObject()->ActiveSelf());
}

TEST_F(InMatchPagesTest, TheHintHandShowsOnlyOnTheFirstTurnOfAMatch) {
    Start();
    // Starting from 0 means the 1 read below can only have been written by AnimateHandSymbol.
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_FIRST_GAME, 0);
    Engine::GameObject* hand = panels_.ui->handPointer.Get();
    // Taken before the hand moves, as both later positions are measured from it.
    const float home = hand->Rect().anchoredPosition.x;
    panels_.ui->AnimateHandSymbol(true);
    ASSERT_TRUE(hand->ActiveSelf());
    EXPECT_TRUE(Logged("##Starting Animation"));
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::IS_FIRST_GAME), 1);
    // The way out and the way back take HandSeconds each. The tolerance of 1 allows for a frame
    // that does not fall exactly on the turning point.
    RunFor(GameplayUIController::HandSeconds);
    EXPECT_NEAR(hand->Rect().anchoredPosition.x, home + GameplayUIController::HandTravel, 1);
    RunFor(GameplayUIController::HandSeconds);
    EXPECT_NEAR(hand->Rect().anchoredPosition.x, home, 1) << "and back";
    panels_.ui->AnimateHandSymbol(false);
    EXPECT_FALSE(hand->ActiveSelf());
    panels_.ui->AnimateHandSymbol(true);
    EXPECT_FALSE(hand->ActiveSelf()) << "already shown in this match";
}

TEST_F(InMatchPagesTest, TheRemovedPlayerPageOpensItselfAndQuitsToTheLobby) {
    // The page opens itself when this is set as the scene loads, so it has to come before Load().
    // No overlay is added here.
    match_.roomLeftData = std::make_shared<UserRoomLeftEventData>();
    Load();
    ASSERT_TRUE(panels_.removedPage->IsActive());
    Tap(panels_.removedPage->quitButton);
    EXPECT_FALSE(panels_.removedPage->IsActive());
    EXPECT_EQ(loads_, std::vector<std::string>{"MainMenu"});
    // The recorded load leaves the match scene in place, so the test unloads it itself. If
    // roomLeftData outlived the page, the next match scene would open the page again.
    engine_.Scenes().UnloadAll();
    EXPECT_FALSE(match_.roomLeftData) << "forgotten with the page";
}

}  // namespace
}  // namespace Zorvik::GamePlay
