/*
 * Drives the result page that follows a match and checks the winner rule, the looks for a win and
 * a loss, the player rows, the sharing and the way back to the lobby. A build hook set in the
 * fixture's constructor creates the page and points its ad and scene-load requests at one shared
 * list, so that their order can be compared. Most tests store a result in match_ and then load the
 * scene, and the page opens on what it finds there. Shares pass through static hooks of the share
 * controller, whose sheet and capture the destructor takes back before the members behind them
 * die.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerPrefsConstants.h"
#include "engine/Image.h"
#include "gameplay/panels/GameplayUIController.h"
#include "gameplay/panels/MatchPanelsFixture.h"
#include "gameplay/results/GameOverPanel.h"
#include "gameplay/results/PlayerItem.h"
#include "l10n/LocalizationConstants.h"
#include "platform/StandinShare.h"
#include "profile/NativeShareController.h"
#include "support/PointerTap.h"

namespace Zorvik::GamePlay {
namespace {

// The last four parameters are all numbers that convert into one another silently, so swapping
// rank and amount still compiles and builds a wrong entry.
MatchCompleteEventActivePlayer Entry(const char* id, const char* name, int points, int kills, int rank,
                                     float won) {
    MatchCompleteEventActivePlayer entry;
    entry.user_id = id;
    entry.username = name;
    entry.points = points;
    entry.kill_count = kills;
    entry.rank = rank;
    entry.amount_won = won;
    return entry;
}

class GameOverPanelTest : public Testing::MatchPanelsFixture {
protected:
    GameOverPanelTest() {
        // The hook runs when a scene is loaded, not here, so it sees audio_ and sceneSwitcher_ as
        // they are at that time. A second load builds a new page and overwrites page_.
        build_ = [this](Engine::Scene& s) {
            page_ = BuildGameOverPanel(s, match_);
            page_->showInterstitialAd = [this] { order_.push_back("ad"); };
            page_->audio = audio_;
            page_->sceneSwitcher = sceneSwitcher_;
            sceneSwitcher_->onLoadScene = [this](const std::string& name, Engine::LoadSceneMode) {
                order_.push_back("load " + name);
            };
        };
        // These hooks are static and take effect for the whole process. sheet_ and dir_ are
        // already constructed at this point, because members are initialised before the
        // constructor body runs.
        Profile::NativeShareController::UseShareSheet(&sheet_);
        Profile::NativeShareController::UseImageDirectory(dir_);
        // capture_ is read at the moment of the request, so a test can swap it for null halfway
        // through and the next share gets no picture.
        Profile::NativeShareController::UseScreenCapture([this] {
            ++captures_;
            return capture_;
        });
        std::filesystem::create_directories(dir_);
    }
    ~GameOverPanelTest() override {
        // The fixture closes the page after this test's records are gone, and closing asks for the lobby.
        if (sceneSwitcher_) sceneSwitcher_->onLoadScene = nullptr;
        // The sheet pointer and the capture function both refer to members of this object. Left in
        // place they would dangle once the test ends and be used by whatever shares next.
        Profile::NativeShareController::UseShareSheet(nullptr);
        Profile::NativeShareController::UseScreenCapture(nullptr);
        std::filesystem::remove_all(dir_);
    }

    // The scene starts with this result stored, as the controller leaves it.
    void ShowResult(MatchCompleteData result) {
        // The result has to be in match_ before Load(), since the page looks for it when the scene
        // starts.
        match_.matchCompleteData = std::make_shared<MatchCompleteData>(std::move(result));
        Load();
        RunFor(Dt);
    }
    // Gives the three others the ranks that myRank leaves free. With myRank 3, "a" gets 1, "b"
    // gets 2, and "c" skips 3 and gets 4, with points of 10, 20 and 40. The local player wins 50
    // on ranks 1 to 3 and nothing on rank 4.
    static MatchCompleteData FourPlayers(int myRank) {
        MatchCompleteData result;
        result.tournament_type = 1;
        const int others[] = {1, 2, 3, 4};
        int next = 0;
        for (const char* id : {"a", "b", "c"}) {
            while (others[next] == myRank) ++next;
            result.active_player_list.push_back(Entry(id, id, 10 * others[next], 1, others[next], 0));
            ++next;
        }
        // The local player goes in second whatever the rank, giving a, me, b, c. The page
        // therefore has to find the player by user id and cannot rely on position or sort order.
        result.active_player_list.insert(result.active_player_list.begin() + 1,
                                         Entry("me", "Asha", 42, 2, myRank, myRank < 4 ? 50.f : 0.f));
        return result;
    }
    std::string SpriteOf(const Engine::Ref<Engine::Image>& image) const { return image->sprite->name; }

    // Not owned: the scene holds the page, so this pointer is stale as soon as the scenes are
    // unloaded.
    GameOverPanel* page_ = nullptr;
    // Ad requests and scene loads in the order they were made.
    std::vector<std::string> order_;
    // Declared before sheet_, which keeps a pointer to it, so the recorder is built first and
    // destroyed last.
    Platform::PlatformRecorder recorder_;
    Platform::StandinShareSheet sheet_{&recorder_};
    // The process id keeps test processes that run side by side from deleting each other's
    // pictures.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("result-share-" + std::to_string(::getpid()));
    // What the screen capture answers, and how often it was asked.
    Engine::SpritePtr capture_ =
        std::make_shared<Engine::Sprite>(Engine::Sprite{"screen", 2, 2, std::vector<std::uint8_t>(16, 90)});
    int captures_ = 0;
};

TEST(GameOverWinnerRule, ThreeOfFourWinInTheFourPlayerKindOneOfTwoInTheTwoPlayerKind) {
    struct Case {
        int type;
        int rank;
        bool won;
    };
    // Kind 1 pays ranks 1 to 3 and kind 2 pays rank 1 alone. Kinds 0 and 3 have no winner even at
    // rank 1, and ranks of zero or below lose in a known kind too.
    const Case cases[] = {
        {1, 1, true},  {1, 2, true},  {1, 3, true},  {1, 4, false}, {2, 1, true},
        {2, 2, false}, {3, 1, false}, {0, 1, false}, {1, 0, false}, {2, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameOverPanel::IsWinner(c.type, c.rank), c.won) << "kind " << c.type << " rank " << c.rank;
}

TEST_F(GameOverPanelTest, AWinCelebratesAndOffersTheShare) {
    // Rank 3 is the lowest rank that still wins in the four-player kind, so this sits on the edge
    // of the rule.
    ShowResult(FourPlayers(3));
    ASSERT_TRUE(page_->IsActive()) << "the page opens itself on the stored result";
    EXPECT_TRUE(page_->HasWon());
    EXPECT_EQ(SpriteOf(page_->ribbon), "RibbonWon");
    EXPECT_EQ(SpriteOf(page_->glow), "YellowGlow");
    EXPECT_EQ(SpriteOf(page_->crown), "GoldCrown");
    EXPECT_TRUE(page_->sharePanel->ActiveSelf());
    EXPECT_TRUE(page_->glowRaysAndStars->ActiveSelf());
    EXPECT_EQ(page_->resultLabel->Text(), "You have won");
    EXPECT_EQ(page_->amountText->Text(), "50<sprite=0>");
    EXPECT_EQ(page_->fireworks->PlayCount(), 1);
    EXPECT_EQ(Played("SuccessSound"), 1);
    // Opening the page also leaves a flag in the stored preferences, which outlives the page
    // object.
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(Core::PlayerPrefsConstants::GAME_OVER_SCREEN_ENABLED), 1);
    // rfind with position 0 can match at the very start or not at all, so this is a prefix check.
    // The text after the boast is left open.
    EXPECT_EQ(GameOverPanel::ShareText("50", page_->referLink)
                  .rfind("\nI just won 50coins in Ludo. Can you beat me? Come join me now! ", 0),
              0u);
    EXPECT_FALSE(page_->referLink.empty());
}

TEST_F(GameOverPanelTest, EachShareButtonSharesAPictureOfTheResultWithTheBoast) {
    const struct {
        const char* button;
        const char* targetApp;
    } cases[] = {
        {"WhatsappShareButton", "com.whatsapp"},
        {"FacebookShareButton", "com.facebook.katana"},
        {"ShareButton", ""},
    };
    ShowResult(FourPlayers(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Clears what the previous button left behind. Without this, an old record or an old
        // Image.png could satisfy the checks for a button that did nothing.
        recorder_.TakeRecords();
        std::filesystem::remove(dir_ / "Image.png");
        captures_ = 0;
        // Goes through a pointer tap on the button's centre instead of calling the handler, so the
        // button must be reachable on screen and wired up.
        Zorvik::Testing::TapCentre(
            engine_,
            engine_.Scenes().FindByPath("Gameplay/GameOverPanel/Page/SharePanel/" + std::string(c.button)),
            Dt);
        RunFor(Dt);
        EXPECT_EQ(captures_, 1);
        const auto records = recorder_.TakeRecords();
        // Stops here if the count is off, because the lines below index the first record.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]["call"], "Show");
        EXPECT_EQ(records[0]["targetApp"], c.targetApp);
        EXPECT_EQ(records[0]["text"], GameOverPanel::ShareText("50", page_->referLink));
        EXPECT_EQ(records[0]["imagePath"], (dir_ / "Image.png").string());
        EXPECT_TRUE(std::filesystem::exists(dir_ / "Image.png"));
        EXPECT_EQ(page_->screenshot, nullptr) << "the picture goes once it is shared";
    }

    // A screen that cannot be captured still shares the boast.
    capture_ = nullptr;
    Zorvik::Testing::TapCentre(
        engine_, engine_.Scenes().FindByPath("Gameplay/GameOverPanel/Page/SharePanel/ShareButton"), Dt);
    RunFor(Dt);
    const auto records = recorder_.TakeRecords();
    ASSERT_EQ(records.size(), 1u);
    // Image.png from the last pass is still on disk, so the empty path also shows that an old
    // picture is not sent in place of the missing one.
    EXPECT_EQ(records[0]["imagePath"], "");
    EXPECT_EQ(records[0]["text"], GameOverPanel::ShareText("50", page_->referLink));
}

TEST_F(GameOverPanelTest, ALossShowsTheSilverLookWithoutSharing) {
    struct Case {
        int type;
        int rank;
    };
    // Last of four and second of two. The list below holds two entries in both passes, so rank 4
    // of kind 1 loses by kind and rank, not by the length of the list.
    for (const Case c : {Case{1, 4}, Case{2, 2}}) {
        SCOPED_TRACE(c.type);
        MatchCompleteData result;
        result.tournament_type = c.type;
        result.active_player_list = {Entry("x", "Ravi", 80, 3, 1, 90), Entry("me", "Asha", 12, 0, c.rank, 0)};
        // Cleared before the unload destroys the page, so that the ASSERT_NE below proves the
        // build hook made a new one for this pass.
        page_ = nullptr;
        engine_.Scenes().UnloadAll();
        ShowResult(result);
        ASSERT_NE(page_, nullptr);
        EXPECT_FALSE(page_->HasWon());
        EXPECT_EQ(SpriteOf(page_->ribbon), "RibbonLost");
        EXPECT_EQ(SpriteOf(page_->glow), "RedGlow");
        EXPECT_EQ(SpriteOf(page_->crown), "SilverCrown");
        EXPECT_FALSE(page_->sharePanel->ActiveSelf());
        EXPECT_FALSE(page_->glowRaysAndStars->ActiveSelf());
        EXPECT_EQ(page_->resultLabel->Text(), "You have lost");
        EXPECT_EQ(Played("FailSound"), 1);
    }
}

TEST_F(GameOverPanelTest, RowsFollowTheListWithBadgesAndTheLocalRowHighlighted) {
    MatchCompleteData result;
    result.tournament_type = 1;
    // The ranks run 2, 1, 7, 3 on purpose: rows sorted by rank would fail the comparison. Rank 7
    // has no badge, and 50.5 is exact in a float, so its text carries no rounding noise.
    result.active_player_list = {Entry("b", "Bela", 30, 1, 2, 20), Entry("me", "Asha", 55, 4, 1, 50.5f),
                                 Entry("d", "Dev", 5, 0, 7, 0), Entry("c", "Chitra", 12, 2, 3, 10)};
    ShowResult(result);
    ASSERT_EQ(page_->playerItems.size(), 4u);
    struct Row {
        const char* badge;  // null: no badge shown
        const char* name;
        const char* score;
        const char* kills;
        const char* prize;
        bool highlighted;
    };
    // The coin tag stands before the number in a row's prize, while the large amount text has it
    // after the number.
    const Row rows[] = {
        {"RankBadge2", "Bela", "30", "1", "<sprite=0> 20", false},
        {"RankBadge1", "Asha", "55", "4", "<sprite=0> 50.5", true},
        {nullptr, "Dev", "5", "0", "<sprite=0> 0", false},
        {"RankBadge3", "Chitra", "12", "2", "<sprite=0> 10", false},
    };
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const PlayerItem& item = *page_->playerItems[k];
        EXPECT_EQ(item.gameObject()->Name(), "Row" + std::to_string(k + 1));
        if (rows[k].badge) {
            // An icon that is switched off may have no meaningful sprite, so the name is compared
            // just for rows that show a badge.
            ASSERT_TRUE(item.badgeIcon->gameObject()->ActiveSelf());
            EXPECT_EQ(item.badgeIcon->sprite->name, rows[k].badge);
        } else {
            EXPECT_FALSE(item.badgeIcon->gameObject()->ActiveSelf());
        }
        EXPECT_EQ(item.playerName->Text(), rows[k].name);
        EXPECT_EQ(item.playerScore->Text(), rows[k].score);
        EXPECT_EQ(item.playerKillCount->Text(), rows[k].kills);
        EXPECT_EQ(item.prize->Text(), rows[k].prize);
        EXPECT_EQ(item.greenPanel->ActiveSelf(), rows[k].highlighted);
    }
    // An unknown rank hides the badge and is logged with the rank and the user id; the row itself
    // still appears with its other values.
    EXPECT_TRUE(Logged("Rank 7 of d has no badge"));
    EXPECT_TRUE(page_->HasWon());
    EXPECT_EQ(page_->amountText->Text(), "50.5<sprite=0>");
}

TEST_F(GameOverPanelTest, AResultWithoutTheLocalUserIsShownAsNotWon) {
    MatchCompleteData result;
    result.tournament_type = 2;
    // Neither id is "me", the id the other tests use for the local player. The page still lists
    // both rows, and the won amount falls back to 0.
    result.active_player_list = {Entry("x", "Ravi", 80, 3, 1, 90), Entry("y", "Sam", 10, 0, 2, 0)};
    ShowResult(result);
    EXPECT_EQ(page_->playerItems.size(), 2u);
    EXPECT_FALSE(page_->HasWon());
    EXPECT_FALSE(page_->sharePanel->ActiveSelf());
    EXPECT_EQ(page_->amountText->Text(), "0<sprite=0>");
    EXPECT_TRUE(Logged("not in the result"));
}

TEST_F(GameOverPanelTest, InHindiTheHeadlineIsTheHindiText) {
    // Loads before a result is stored, so the language can be changed first. The page is then
    // opened by hand through the stacker.
    Load();
    Localization::Localizer::Instance()->SetCurrentLanguage(
        Localization::Localizer::SupportedLanguage::Hindi);
    MatchCompleteData result = FourPlayers(1);
    match_.matchCompleteData = std::make_shared<MatchCompleteData>(result);
    UI::PageStacker::AddPage(page_);
    EXPECT_EQ(page_->resultLabel->Text(), Localization::LocalizationConstants::YOU_WON_HINDI);
    // Switches back so that Hindi does not outlast this test.
    Localization::Localizer::Instance()->SetCurrentLanguage(
        Localization::Localizer::SupportedLanguage::English);
}

TEST_F(GameOverPanelTest, LeavingAsksForTheAdThenReturnsToTheLobbyOnce) {
    ShowResult(FourPlayers(2));
    // No frame is run before the checks, so the ad request, the scene load and the clearing of the
    // rows must all have happened by the time this call returns.
    page_->HideGameOver();
    EXPECT_EQ(order_, (std::vector<std::string>{"ad", "load MainMenu"}));
    EXPECT_FALSE(page_->IsActive());
    EXPECT_TRUE(page_->playerItems.empty());
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(Core::PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE), 1);
    // The switch closes every page again; the lobby is not asked for twice.
    sceneSwitcher_->OnSceneSwitching.Invoke();
    UI::PageStacker::Refresh();
    EXPECT_EQ(order_.size(), 2u);
}

TEST(GameOverAmounts, ShowTheServerNumberWithoutTrailingZeros) {
    struct Case {
        double amount;
        const char* text;
    };
    // The million guards against exponent notation: default stream formatting with six digits
    // would give 1e+06. Whole numbers must also come out without a decimal point.
    const Case cases[] = {{50, "50"}, {12.5, "12.5"}, {0.25, "0.25"}, {0, "0"}, {1000000, "1000000"}};
    for (const Case& c : cases) EXPECT_EQ(GameOverPanel::AmountText(c.amount), c.text);
}

}  // namespace
}  // namespace Zorvik::GamePlay
