/*
 * Runs a date picker: a month grid, a header with the day, and dropdowns and arrows for year and
 * month. Changes of month or year go through Refresh, which corrects the date, stores it, rebuilds
 * the grid and updates the controls. A press on a day takes a shorter path: the cell moves the
 * highlight through its body, then reports the day to the manager without a rebuild. Closing the
 * picker sends the stored date to listeners as text.
 */
#include "lobby/history/CalendarManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "engine/Lifecycle.h"
#include "engine/Log.h"

namespace Zorvik::Lobby {

namespace {

using namespace std::chrono;

constexpr const char* MonthNames[12] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};

// The month must be 1 to 12. Leap years are handled by the calendar type: February gives 29 for
// 2024 and 28 for 2023.
int DaysIn(int year, int month) {
    return static_cast<int>(static_cast<unsigned>(
        year_month_day_last(std::chrono::year(year),
                            month_day_last(std::chrono::month(static_cast<unsigned>(month))))
            .day()));
}

}  // namespace

void HeaderManager::SetTitle(const std::string& text) {
    if (title) title->SetText(text);
}

void ButtonManager::Awake() {
    if (!button) return;
    // The handler holds a Ref instead of a bare this, so a click arriving after the cell is gone
    // does nothing.
    const Engine::Ref<ButtonManager> self(this);
    button->OnClick.Add([self] {
        if (self) self->OnPressed();
    });
}

void ButtonManager::Initialize(const std::string& text, std::function<void(int day)> action,
                               BodyManager* body) {
    if (label) label->SetText(text);
    buttonAction = std::move(action);
    bodyManager = Engine::Ref<BodyManager>(body);
    SetSelected(false);
}

// Reads the day back from the caption. Empty or non-numeric text gives 0, which marks a padding
// cell.
int ButtonManager::Day() const {
    if (!label) return 0;
    const std::string& text = label->Text();
    int day = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        day = day * 10 + (c - '0');
    }
    return day;
}

void ButtonManager::OnPressed() {
    const int day = Day();
    // Padding cells receive the same action as real days, so this check is what keeps them inert.
    if (day == 0) return;
    if (bodyManager) bodyManager->Select(this);
    if (buttonAction) buttonAction(day);
}

void ButtonManager::SetSelected(bool selected) {
    isSelected = selected;
    if (btnImage) btnImage->sprite = selected ? enableSprite : disableSprite;
    if (label) label->color = selected ? Engine::Color::White() : Engine::Color::Rgb(0x24104f);
}

// Lays the month out in whole weeks starting on Sunday, with 0 for cells outside it. An invalid
// month gives an empty list.
std::vector<int> BodyManager::Cells(int year, int month) {
    if (month < 1 || month > 12) return {};
    const int days = DaysIn(year, month);
    const int firstWeekday = static_cast<int>(
        weekday(sys_days(std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) / 1))
            .c_encoding());
    // Adding 6 before the division rounds up to full weeks. February 2024 starts on a Thursday (4)
    // and has 29 days: 39 / 7 * 7 is 35 cells, with the days in cells 4 to 32.
    const int count = (days + firstWeekday + 6) / 7 * 7;
    std::vector<int> cells(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < days; ++i) cells[static_cast<std::size_t>(firstWeekday + i)] = i + 1;
    return cells;
}

void BodyManager::Initialize(int year, int month, const std::function<void(int day)>& onDatePressed) {
    for (const auto& old : dates)
        if (old) {
            // Hidden before being destroyed, so an old cell can't show beside the new ones even if
            // it outlives this call.
            old->gameObject()->SetActive(false);
            Engine::Destroy(old->gameObject());
        }
    dates.clear();
    // The cells wake once their factory has wired them.
    const Engine::BuildScope scope;
    for (const int day : Cells(year, month)) {
        const CellFactory& factory = day != 0 ? dateBtnPrefab : placeHolderPrefab;
        ButtonManager* cell = factory ? factory(gameObject()) : nullptr;
        if (!cell) continue;
        // Padding cells get empty text, which Day() reads as 0.
        cell->Initialize(day != 0 ? std::to_string(day) : std::string(), onDatePressed, this);
        dates.emplace_back(cell);
    }
}

// One pass both highlights the pressed cell and clears the others, so at most one stays selected.
void BodyManager::Select(const ButtonManager* pressed) {
    for (const auto& cell : dates)
        if (cell) cell->SetSelected(cell.Get() == pressed);
}

// Expects a day of at least 1, since 0 would match a padding cell.
void BodyManager::SelectDay(int day) {
    for (const auto& cell : dates)
        if (cell && cell->Day() == day) {
            Select(cell.Get());
            return;
        }
}

year_month_day CalendarManager::Today() {
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, hence the two offsets. The date is in
    // local time.
    return std::chrono::year(local.tm_year + 1900) /
           std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)) /
           std::chrono::day(static_cast<unsigned>(local.tm_mday));
}

void CalendarManager::Start() { FillYears(); }

void CalendarManager::FillYears() {
    if (!yearDropDown) return;
    const int current = static_cast<int>(Today().year());
    std::vector<std::string> years;
    years.reserve(YearsShown);
    // The newest year comes first, so an option's index is the number of years back: with 2024
    // current, index 2 is 2022.
    for (int i = 0; i < YearsShown; ++i) years.push_back(std::to_string(current - i));
    yearDropDown->SetOptions(std::move(years));
    // Refresh can run before the options exist and then skips the year dropdown; this catches up.
    if (selectedYear != 0) yearDropDown->SetValueWithoutNotify(current - selectedYear);
}

// Each opening starts again from today, whatever was selected before.
void CalendarManager::OnCalendarSelected() {
    dateTime = Today();
    cultureInfo = "en-US";
    if (Engine::GameObject* root = pickerRoot ? pickerRoot.Get() : gameObject()) root->SetActive(true);
    Refresh(static_cast<int>(dateTime.year()), static_cast<int>(static_cast<unsigned>(dateTime.month())),
            static_cast<int>(static_cast<unsigned>(dateTime.day())));
}

void CalendarManager::Refresh(int year, int month, int date) {
    // Clamped first, because both the day count and the month name lookup depend on a valid month.
    month = std::clamp(month, 1, 12);
    // A day the new month lacks (31 in April, 29 in a common February) becomes its last day.
    date = std::clamp(date, 1, DaysIn(year, month));
    selectedYear = year;
    selectedMonth = month;
    // The corrected day replaces the old one: going from 31 January to February and on to March
    // shows 28 or 29, not 31.
    selectedDate = date;
    dateTime = std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
               std::chrono::day(static_cast<unsigned>(date));
    if (headerManager) headerManager->SetTitle(std::to_string(date));
    if (monthTitle) monthTitle->SetText(std::string(MonthNames[month - 1]) + " " + std::to_string(year));
    if (calendarBodyManager) {
        const Engine::Ref<CalendarManager> self(this);
        calendarBodyManager->Initialize(year, month, [self](int day) {
            if (self) self->SetCalendarByDate(day);
        });
        calendarBodyManager->SelectDay(date);
    }
    // Set without notifying, so that updating the control isn't taken for a user's choice that
    // would call for another refresh.
    if (monthDropDown) monthDropDown->SetValueWithoutNotify(month - 1);
    if (yearDropDown) {
        const int index = static_cast<int>(Today().year()) - year;
        // The arrows can reach years outside the list; the dropdown then keeps its previous entry.
        if (index >= 0 && index < static_cast<int>(yearDropDown->options.size()))
            yearDropDown->SetValueWithoutNotify(index);
    }
}

void CalendarManager::SetCalendarByYear(int index) {
    Refresh(static_cast<int>(Today().year()) - index, selectedMonth, selectedDate);
}

void CalendarManager::SetCalendarByMonth(int index) { Refresh(selectedYear, index + 1, selectedDate); }

// Doesn't call Refresh, which would destroy the pressed cell while its click is still being
// handled.
void CalendarManager::SetCalendarByDate(int day) {
    Engine::Log::Info("SelectedDate::::: ", day);
    selectedDate = day;
    if (headerManager) headerManager->SetTitle(std::to_string(day));
}

void CalendarManager::OnGoToPreviousOrNextMonthButtonClicked(int param) {
    const year_month shown =
        std::chrono::year(selectedYear) / std::chrono::month(static_cast<unsigned>(selectedMonth));
    // 1 moves forward and any other value back. The month arithmetic carries the year: December
    // 2024 plus one month is January 2025.
    const year_month moved = param == 1 ? shown + months(1) : shown - months(1);
    Refresh(static_cast<int>(moved.year()), static_cast<int>(static_cast<unsigned>(moved.month())),
            selectedDate);
}

std::string CalendarManager::GetDate() const {
    char text[16];
    // Day first, zero-padded: 5 March 2024 becomes "05/03/2024".
    std::snprintf(text, sizeof text, "%02d/%02d/%d", selectedDate, selectedMonth, selectedYear);
    return text;
}

void CalendarManager::OnCloseClicked() {
    // Listeners receive the date on every close, even when no day was pressed, and before the
    // picker is hidden.
    OnSelectedDate.Invoke(GetDate());
    if (Engine::GameObject* root = pickerRoot ? pickerRoot.Get() : gameObject()) root->SetActive(false);
}

}  // namespace Zorvik::Lobby
