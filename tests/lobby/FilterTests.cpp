/*
 * Presses filter chips in the home page's row and in its filter panel, then compares the chips'
 * looks with the form fields the scripted server received. The fixture opens the page and waits
 * for its first fetch, so each test starts with one request already counted. A press in the row
 * fetches at once, a choice in the panel waits for apply, and a press during a join changes only
 * the look.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lobby/HomeScreenFixture.h"
#include "lobby/MainMenuManager.h"
#include "lobby/filter/FilterItem.h"
#include "lobby/filter/FilterPanel.h"

namespace Zorvik::Lobby::Testing {
namespace {

constexpr const char* Row = "HomeScreen/FilterChips/Content/";

class FilterFixture : public HomeScreenFixture {
protected:
    FilterFixture() {
        // These tests look at what is sent, so an empty list is answer enough for every fetch.
        server_.SetDefaultReply(ListReply(1, 0, 0));
        Open();
        // The opening fetch has to be over first, or a press could meet a page still under way and
        // the counts would shift.
        PumpUntilRequests(1);
    }

    FilterItem* Chip(const std::string& path) const {
        Engine::GameObject* object = menu_->Find(path);
        return object ? object->GetComponent<FilterItem>() : nullptr;
    }
    // Presses the chip and lets any request it makes be answered.
    void Press(const std::string& path) {
        FilterItem* chip = Chip(path);
        // A failed assertion here leaves only Press; the calling test carries on.
        ASSERT_NE(chip, nullptr) << path;
        chip->SelectFilter();
        Settle();
    }
    bool Selected(const std::string& path) const {
        const FilterItem* chip = Chip(path);
        // A path that leads to no chip reads as not selected.
        return chip && chip->ShowsSelected();
    }
    std::pair<std::string, std::string> LastFilter() const {
        const auto requests = ListRequests();
        // back() needs at least one list request, which the opening fetch in the constructor
        // provides.
        return {requests.back().at("tournament_type_filter"), requests.back().at("entry_amount_filter")};
    }
    void OpenPanel() {
        UI::PageStacker::AddPage(home_->filterPanel.Get());
        // One frame without game time lets the panel open before its chips are pressed.
        engine_.Frame(0);
    }
};

struct RowCase {
    const char* name;
    std::vector<std::string> presses;
    const char* types;
    const char* amounts;
    std::vector<std::string> lit;
};

class QuickRowTest : public FilterFixture, public testing::WithParamInterface<RowCase> {};

TEST_P(QuickRowTest, EachPressRefetchesWithTheChosenFilter) {
    const RowCase& c = GetParam();
    // Presses add up on the same page: two players, then up to 10, then above 100 ends with types
    // "[2]" and amounts "[1,4]".
    for (const std::string& chip : c.presses) Press(Row + chip);
    EXPECT_EQ(ListRequests().size(), c.presses.size() + 1) << "one fresh fetch per press";
    EXPECT_EQ(LastFilter(), std::make_pair(std::string(c.types), std::string(c.amounts)));
    EXPECT_EQ(ListRequests().back().at("page"), "1");
    for (const ChipInfo& chip : QuickRowChips()) {
        // Every chip in the row is checked, so one that is lit without being listed fails too.
        const bool lit = std::find(c.lit.begin(), c.lit.end(), chip.name) != c.lit.end();
        EXPECT_EQ(Selected(std::string(Row) + chip.name), lit) << chip.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chips, QuickRowTest,
    testing::Values(RowCase{"OneType", {"FourPlayerButton"}, "[1]", "[]", {"FourPlayerButton"}},
                    RowCase{"TypeAndAmount",
                            {"TwoPlayerButton", "UpTo10Button", "Above100Button"},
                            "[2]",
                            "[1,4]",
                            {"TwoPlayerButton", "UpTo10Button", "Above100Button"}},
                    RowCase{"PressingAgainDeselects",
                            {"FourPlayerButton", "TwoPlayerButton", "FourPlayerButton"},
                            "[2]",
                            "[]",
                            {"TwoPlayerButton"}},
                    RowCase{"AllClearsTheRest",
                            {"FourPlayerButton", "From11To50Button", "AllButton"},
                            "[]",
                            "[]",
                            {"AllButton"}}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

class FilterTest : public FilterFixture {};

TEST_F(FilterTest, WhileJoiningPressesChangeLooksOnly) {
    home_->joinEvents.OnTournamentJoinProcessInitiated.Invoke(true);
    Press(std::string(Row) + "FourPlayerButton");
    EXPECT_TRUE(Selected(std::string(Row) + "FourPlayerButton"));
    // The one request is the fetch from opening the page.
    EXPECT_EQ(ListRequests().size(), 1u);

    // An id of -1 ends the join without a tournament, and presses fetch again.
    home_->joinEvents.OnTournamentJoined.Invoke(-1);
    Press(std::string(Row) + "TwoPlayerButton");
    EXPECT_EQ(ListRequests().size(), 2u);
    // The chip pressed during the join left nothing in the filter: the request carries "[2]",
    // without the 1 of FourPlayerButton.
    EXPECT_EQ(LastFilter(), std::make_pair(std::string("[2]"), std::string("[]")));
}

TEST_F(FilterTest, PanelChoicesWaitForApply) {
    OpenPanel();
    Press("FilterPanel/Sheet/Panel/Types/FourPlayerButton");
    Press("FilterPanel/Sheet/Panel/Amounts/Above100Button");
    Press("FilterPanel/Sheet/Panel/Amounts/UpTo10Button");
    EXPECT_EQ(ListRequests().size(), 1u) << "nothing is sent before apply";

    home_->filterPanel->OnApplyBtnClicked();
    Settle();
    ASSERT_EQ(ListRequests().size(), 2u);
    // Amounts are sent in the order pressed, and the texts are compared as they are: above 100
    // came first, hence "[4,1]" and not "[1,4]".
    EXPECT_EQ(LastFilter(), std::make_pair(std::string("[1]"), std::string("[4,1]")));
    EXPECT_FALSE(home_->filterPanel->IsActive());
    EXPECT_TRUE(Selected(std::string(Row) + "FourPlayerButton")) << "the row shows what was applied";
    EXPECT_TRUE(Selected(std::string(Row) + "Above100Button"));
    EXPECT_FALSE(Selected(std::string(Row) + "AllButton"));

    OpenPanel();
    home_->filterPanel->OnClearAllBtnClicked();
    Settle();
    EXPECT_EQ(LastFilter(), std::make_pair(std::string("[]"), std::string("[]")));
    EXPECT_FALSE(Selected("FilterPanel/Sheet/Panel/Types/FourPlayerButton"));
    EXPECT_FALSE(Selected(std::string(Row) + "FourPlayerButton"));
    EXPECT_TRUE(Selected(std::string(Row) + "AllButton"));

    // Counted afresh because the number of requests made by clearing is not fixed above.
    const std::size_t before = ListRequests().size();
    home_->filterPanel->OnApplyBtnClicked();
    Settle();
    ASSERT_EQ(ListRequests().size(), before + 1) << "applying nothing fetches once, unfiltered";
    EXPECT_EQ(LastFilter(), std::make_pair(std::string("[]"), std::string("[]")));
}

}  // namespace
}  // namespace Zorvik::Lobby::Testing
