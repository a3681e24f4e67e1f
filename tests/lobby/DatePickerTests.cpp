/*
 * Tests the date picker from its grid arithmetic up to the date string it reports. The grid test
 * calls BodyManager::Cells directly, while the fixture builds a picker in a "Kyc" scene, drives it
 * through its handlers and records what OnSelectedDate sends. Frames run after opening and after a
 * change of year or month, before the cells are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "lobby/JoinTestFixture.h"
#include "lobby/history/CalendarManager.h"

namespace Zorvik::Lobby {
namespace {

TEST(DatePickerGridTest, WholeWeeksFromSundayWithEachDayInItsColumn) {
    struct Case {
        int year;
        int month;
        int days;
        int firstWeekday;  // Sunday 0
        std::size_t cells;
    };
    const Case cases[] = {
        {2023, 12, 31, 5, 42},  // 31 days from a Friday: six rows
        {2022, 10, 31, 6, 42},  // 31 days from a Saturday: six rows
        {2015, 2, 28, 0, 28},   // common February from a Sunday: four rows
        {2024, 2, 29, 4, 35},   // leap year
        {1900, 2, 28, 4, 35},   // century, not leap
        {2000, 2, 29, 2, 35},   // 400th year, leap
        {2021, 4, 30, 4, 35},  {1990, 3, 31, 4, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        const std::vector<int> cells = BodyManager::Cells(c.year, c.month);
        ASSERT_EQ(cells.size(), c.cells);
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            // Cell i should hold day i - firstWeekday + 1. For December 2023, which starts in
            // column 5, cell 5 is day 1 and cell 35 is day 31; cells outside 1..days are padding
            // and hold 0.
            const int day = i - c.firstWeekday + 1;
            EXPECT_EQ(cells[static_cast<std::size_t>(i)], day >= 1 && day <= c.days ? day : 0)
                << "cell " << i;
        }
    }
}

class DatePickerTest : public Testing::LobbyTest {
protected:
    DatePickerTest() {
        LoadScene("Kyc", [this](Engine::Scene& kyc) { calendar_ = BuildDatePicker(kyc.CreateRoot("Form")); });
        token_ =
            calendar_->OnSelectedDate.Add([this](const std::string& date) { reported_.push_back(date); });
    }
    // The handler captures this, so it is removed while reported_ still exists.
    ~DatePickerTest() override { calendar_->OnSelectedDate.Remove(token_); }

    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const auto& cell : calendar_->calendarBodyManager->dates) labels.push_back(cell->label->Text());
        return labels;
    }
    ButtonManager* Cell(int day) const {
        for (const auto& cell : calendar_->calendarBodyManager->dates)
            if (cell->Day() == day) return cell.Get();
        return nullptr;
    }

    CalendarManager* calendar_ = nullptr;
    std::vector<std::string> reported_;
    Engine::EventToken token_ = 0;
};

TEST_F(DatePickerTest, PickingADayAndClosingReportsItAsDayMonthYear) {
    calendar_->OnCalendarSelected();
    Frames(2);
    const int thisYear = static_cast<int>(CalendarManager::Today().year());
    ASSERT_EQ(calendar_->yearDropDown->options.size(), 100u);
    EXPECT_EQ(calendar_->yearDropDown->options.front(), std::to_string(thisYear));
    EXPECT_EQ(calendar_->yearDropDown->options.back(), std::to_string(thisYear - 99));

    // The argument is an index into the year list, which runs down from this year, so 1990 sits at
    // thisYear - 1990.
    calendar_->SetCalendarByYear(thisYear - 1990);
    // Months count from 0 here: 2 is March, which the report below writes as 03.
    calendar_->SetCalendarByMonth(2);
    Frames(2);
    EXPECT_EQ(calendar_->monthDropDown->Value(), 2);
    const std::vector<std::string> labels = Labels();
    // Four blanks before Thursday plus 31 days make 35 cells, so index 3 is the last blank and
    // index 4 is day 1.
    ASSERT_EQ(labels.size(), 35u);
    EXPECT_EQ(labels[3], "");
    EXPECT_EQ(labels[4], "1") << "1 March 1990 was a Thursday";

    ButtonManager* fifth = Cell(5);
    ASSERT_NE(fifth, nullptr);
    fifth->button->OnClick.Invoke();
    EXPECT_TRUE(fifth->isSelected);
    EXPECT_EQ(fifth->btnImage->sprite, fifth->enableSprite);
    for (const auto& cell : calendar_->calendarBodyManager->dates) {
        if (cell.Get() != fifth) {
            EXPECT_FALSE(cell->isSelected) << cell->label->Text();
        }
    }
    EXPECT_EQ(calendar_->headerManager->title->Text(), "5");
    calendar_->OnCloseClicked();
    // Exactly one report may have arrived, so the changes of year and month must not send their
    // own.
    EXPECT_EQ(reported_, (std::vector<std::string>{"05/03/1990"}));
    EXPECT_FALSE(calendar_->gameObject()->ActiveSelf());
}

TEST_F(DatePickerTest, MonthStepsCrossYearsAndKeepADayTheMonthHas) {
    struct Step {
        int param;
        const char* date;
    };
    calendar_->Refresh(1999, 12, 31);
    // The steps build on each other. 31 January becomes 29 in February and stays 29 afterwards,
    // and a param of 0 steps back just as -1 does.
    for (const Step s :
         {Step{1, "31/01/2000"}, Step{1, "29/02/2000"}, Step{-1, "29/01/2000"}, Step{0, "29/12/1999"}}) {
        calendar_->OnGoToPreviousOrNextMonthButtonClicked(s.param);
        EXPECT_EQ(calendar_->GetDate(), s.date) << s.param;
    }
}

}  // namespace
}  // namespace Zorvik::Lobby
